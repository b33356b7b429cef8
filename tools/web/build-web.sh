#!/usr/bin/env bash
# Builds the game for the browser into OUT (the page, its script, wasm and data, the manifest,
# the icons, the service worker and the files that come later under OUT/assets, each with a .gz
# and a .br beside it when that is smaller):
#   tools/web/build-web.sh NATIVE_BUILD DEPS_CACHE OUT
# NATIVE_BUILD is a desktop build (its pictures, sounds, cut fonts and the icon maker), DEPS_CACHE
# the cache of tools/web/build-deps.sh. The pictures are packed to WebP and the sounds to Ogg
# Vorbis, each once, into OUT-work/later. WASM_NAMES=1 keeps the functions' names in the wasm, for
# tools/web/wasm-libraries.py.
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
# The first step, packed into the data file the page loads before the game starts: the settings,
# the English bank (the default language's, and the one a language without its own plays) and
# the fonts cut down to the game's characters, and the pictures file (each picture's own credit,
# for the credit panel, and its subject, for the screen reader). Everything else comes later, as plain files under
# OUT/assets that the game fetches when it wants them and the page's worker keeps: the question
# pictures as WebP, the other banks, the sounds and the music (listed in the data file's
# later.txt, in the order the background fill brings them).
first=$work/first
later=$work/later
mkdir -p "$first/source/questions" "$first/source/pictures" "$first/build/fonts" "$later/questions" "$later/img" "$later/sfx" \
  "$later/music"
changed=0
newer() { [[ ! -f $2 || $1 -nt $2 ]]; }  # newer SOURCE TARGET: TARGET must be made again
put() { if newer "$1" "$2"; then cp "$1" "$2"; changed=1; fi; }

put "$root/assets/settings.ini" "$first/source/settings.ini"
put "$root/assets/pictures/pictures.json" "$first/source/pictures/pictures.json"
first_bank=en
for f in "$root"/assets/questions/*.json; do
  if [[ ${f##*/} == "$first_bank.json" ]]; then put "$f" "$first/source/questions/${f##*/}"
  else put "$f" "$later/questions/${f##*/}"; fi
done
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf; do
  [[ -f $native/assets/web-fonts/$font ]] ||
    { echo "$native/assets/web-fonts/$font is missing: configure $native with fonttools installed" >&2; exit 1; }
  put "$native/assets/web-fonts/$font" "$first/build/fonts/$font"
done
# The pictures as WebP at their own size, or at the widest a phone draws them (the picture frame
# is 880 of the screen's 1080 reference pixels, on a screen of at most 1290 pixels).
widest=1050
pictures=0
for f in "$native"/assets/img/*.png; do
  webp=$later/img/$(basename "$f" .png).webp
  newer "$f" "$webp" || continue
  read -r w3 w2 w1 w0 < <(od -An -tu1 -j16 -N4 "$f")
  width=$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0))
  resize=()
  ((width > widest)) && resize=(-resize "$widest" 0)
  cwebp -quiet -q 80 -m 6 -metadata none "${resize[@]}" "$f" -o "$webp.part"
  mv "$webp.part" "$webp"
  pictures=$((pictures + 1))
done
((pictures)) && { log "packed $pictures pictures as WebP"; changed=1; }
# SDL_mixer tells a clip's format by its content, so the Ogg files keep the names the game asks
# for.
for f in "$native"/assets/sfx/*.wav "$native/assets/music/southern_breeze.wav"; do
  kind=$(basename "$(dirname "$f")")
  if newer "$f" "$later/$kind/${f##*/}"; then
    oggenc --quiet -q "$([[ $kind == music ]] && echo 2 || echo 4)" -o "$later/$kind/${f##*/}.part" "$f"
    mv "$later/$kind/${f##*/}.part" "$later/$kind/${f##*/}"
    changed=1
  fi
done
# Files gone from the sources go from the package too.
for f in "$later"/img/*.webp; do
  [[ -f $f && ! -f $native/assets/img/$(basename "$f" .webp).png ]] && { rm -f "$f"; changed=1; }
done
(cd "$later" && { ls questions/*.json; ls img/*.webp | sort -t/ -k2 -n; ls sfx/*.wav; ls music/*.wav; }) \
  >"$first/later.txt.new"
if ! cmp -s "$first/later.txt.new" "$first/later.txt"; then mv "$first/later.txt.new" "$first/later.txt"; changed=1
else rm -f "$first/later.txt.new"; fi
if ((changed)) || [[ ! -f $first.stamp ]]; then touch "$first.stamp"; fi

# --- The game for wasm -----------------------------------------------------------------------
log "building the game for the browser"
# CMake keeps the libraries it found: a build against another cache of them starts afresh.
if [[ $(cat "$work/cmake/libraries-from" 2>/dev/null) != "$SC_WEB_PREFIX" ]]; then
  rm -rf "$work/cmake"
  mkdir -p "$work/cmake"
  printf '%s\n' "$SC_WEB_PREFIX" >"$work/cmake/libraries-from"
fi
emcmake cmake -S "$root" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSC_WEB_ASSETS="$first" -DSC_WERROR="${WERROR:-OFF}" -DSC_WEB_NAMES="${WASM_NAMES:-0}" >"$work/configure.log" 2>&1 ||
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
# The files that come later, as the data file's list names them; files of an earlier build go.
rm -rf "$out/assets.new"
mkdir -p "$out/assets.new"
while read -r f; do
  mkdir -p "$out/assets.new/$(dirname "$f")"
  cp -p "$later/$f" "$out/assets.new/$f"
done <"$first/later.txt"
rm -rf "$out/assets"
mv "$out/assets.new" "$out/assets"
# The service worker names its cache after the build, so a new build is a new worker and its files
# replace the old ones at the next launch. It keeps the first step at its install and each later
# file as it passes; a later file whose contents a build did not change is carried over from the
# build before.
files=(index.html manifest.webmanifest southern-cross.js southern-cross.wasm southern-cross.data
  icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
later_hashes=$(cd "$out" && while read -r f; do
  printf '["./assets/%s", "%s"], ' "$f" "$(sha256sum "assets/$f" | cut -c1-16)"
done <"$first/later.txt")
version=$( (cd "$out" && cat "${files[@]}"; echo "$later_hashes") | sha256sum | cut -c1-16)
list=$(printf '"./%s", ' "${files[@]}")
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|${list%, }|" -e "s|@LATER@|${later_hashes%, }|" \
  "$root/app/web/service-worker.js" >"$out/service-worker.js"
# Precompressed copies for the server (gzip and Brotli); pictures and sounds already are compressed.
for f in index.html manifest.webmanifest southern-cross.js southern-cross.wasm southern-cross.data \
  service-worker.js $(cd "$out" && ls assets/questions/*.json); do
  gzip -9 -n -c "$out/$f" >"$out/$f.gz"
  if (($(stat -c %s "$out/$f.gz") >= $(stat -c %s "$out/$f"))); then rm -f "$out/$f.gz"; fi
  # Brotli where the browser takes it (every current one, over HTTPS and on localhost). The copy
  # gets a time of its own: brotli would give it the file's, cut to the second, and the server
  # takes a copy older than its file for an earlier build's.
  brotli -q 11 -n -f -o "$out/$f.br" "$out/$f"
  chmod 644 "$out/$f.br"
  if (($(stat -c %s "$out/$f.br") >= $(stat -c %s "$out/$f"))); then rm -f "$out/$f.br"; fi
done
log "the game for the browser is in $out (build $version)"
