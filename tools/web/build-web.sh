#!/usr/bin/env bash
# Builds the game for the browser into OUT (the page, its script, wasm and data, the manifest,
# the icons and the service worker, each with a .gz and a .br beside it when that is smaller):
#   tools/web/build-web.sh NATIVE_BUILD DEPS_CACHE OUT
# NATIVE_BUILD is a desktop build (its pictures, sounds and the icon maker), DEPS_CACHE the cache
# of tools/web/build-deps.sh. The pictures are packed to 256 colours and the music to Ogg Vorbis,
# both once, into OUT-work/assets.
set -euo pipefail

native=$(realpath "${1:?usage: build-web.sh NATIVE_BUILD DEPS_CACHE OUT}")
deps=$(realpath "${2:?usage: build-web.sh NATIVE_BUILD DEPS_CACHE OUT}")
out=$(realpath -m "${3:?usage: build-web.sh NATIVE_BUILD DEPS_CACHE OUT}")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$out-work
jobs=${JOBS:-2}
log() { printf '[web] %s\n' "$*"; }
# shellcheck source=/dev/null
source "$deps/env.sh"

# --- The packaged files ----------------------------------------------------------------------
assets=$work/assets
mkdir -p "$assets/source/questions" "$assets/source/pictures" "$assets/build/img" "$assets/build/sfx" "$assets/build/music"
changed=0
newer() { [[ ! -f $2 || $1 -nt $2 ]]; }  # newer SOURCE TARGET: TARGET must be made again
put() { if newer "$1" "$2"; then cp "$1" "$2"; changed=1; fi; }

put "$root/assets/settings.ini" "$assets/source/settings.ini"
for f in "$root"/assets/questions/*.json; do put "$f" "$assets/source/questions/${f##*/}"; done
# The pictures file holds each picture's own credit (the credit panel) and subject (the screen reader).
put "$root/assets/pictures/pictures.json" "$assets/source/pictures/pictures.json"
for f in "$native"/assets/sfx/*.wav; do put "$f" "$assets/build/sfx/${f##*/}"; done
pictures=()
for f in "$native"/assets/img/*.png; do
  newer "$f" "$assets/build/img/${f##*/}" && pictures+=("$f")
done
if ((${#pictures[@]})); then
  log "packing ${#pictures[@]} pictures to 256 colours"
  for f in "${pictures[@]}"; do
    # pngquant keeps its hands off a picture it cannot shrink well enough; that one goes as it is.
    pngquant --quality=70-95 --speed 1 --strip --force --output "$assets/build/img/${f##*/}" "$f" ||
      cp "$f" "$assets/build/img/${f##*/}"
  done
  changed=1
fi
music=$native/assets/music/southern_breeze.wav
# SDL_mixer tells a clip's format by its content, so the Ogg file keeps the name the game asks for.
if newer "$music" "$assets/build/music/southern_breeze.wav"; then
  log "packing the music to Ogg Vorbis"
  oggenc --quiet -q 2 -o "$assets/build/music/southern_breeze.wav" "$music"
  changed=1
fi
# Files gone from the sources go from the package too.
for f in "$assets"/build/img/*.png; do [[ -f $native/assets/img/${f##*/} ]] || { rm -f "$f"; changed=1; }; done
if ((changed)) || [[ ! -f $assets.stamp ]]; then touch "$assets.stamp"; fi

# --- The game for wasm -----------------------------------------------------------------------
log "building the game for the browser"
emcmake cmake -S "$root" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSC_WEB_ASSETS="$assets" -DSC_WERROR="${WERROR:-OFF}" >"$work/configure.log" 2>&1 ||
  { tail -30 "$work/configure.log"; exit 1; }
cmake --build "$work/cmake" -j "$jobs"

# --- The page --------------------------------------------------------------------------------
mkdir -p "$out"
for f in southern-cross.js southern-cross.wasm southern-cross.data; do
  cp "$work/cmake/bin/$f" "$out/$f"
done
"$native/bin/web-icon-maker" "$out"
# The manifest's screenshots: the phone's home and a question, as docs/shots has them.
cp "$root/docs/shots/browser-phone-home.png" "$out/screenshot-home.png"
cp "$root/docs/shots/browser-phone-question.png" "$out/screenshot-question.png"
game_name=$(sed -n 's/^game_name *= *//p' "$root/assets/settings.ini" | head -1)
escape() { sed -e 's/[\/&]/\\&/g' <<<"$1"; }
sed -e "s/@GAME_NAME@/$(escape "$game_name")/g" \
  "$root/app/web/index.html" >"$out/index.html"
sed -e "s/@GAME_NAME@/$(escape "$game_name")/g" \
  "$root/app/web/manifest.webmanifest" >"$out/manifest.webmanifest"
# The service worker names its cache after the build, so a new build is a new worker and its files
# replace the old ones at the next launch.
files=(index.html manifest.webmanifest southern-cross.js southern-cross.wasm southern-cross.data
  icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
version=$(cd "$out" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"./%s", ' "${files[@]}")
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|${list%, }|" \
  "$root/app/web/service-worker.js" >"$out/service-worker.js"
# Precompressed copies for the server (gzip and Brotli); pictures and sounds already are compressed.
for f in index.html manifest.webmanifest southern-cross.js southern-cross.wasm southern-cross.data \
  service-worker.js; do
  gzip -9 -n -c "$out/$f" >"$out/$f.gz"
  if (($(stat -c %s "$out/$f.gz") >= $(stat -c %s "$out/$f"))); then rm -f "$out/$f.gz"; fi
  # Brotli where the browser takes it (every current one, over HTTPS and on localhost).
  brotli -q 11 -f -o "$out/$f.br" "$out/$f"
  if (($(stat -c %s "$out/$f.br") >= $(stat -c %s "$out/$f"))); then rm -f "$out/$f.br"; fi
done
log "the game for the browser is in $out (build $version)"
