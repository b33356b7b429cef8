#!/usr/bin/env bash
# Sets up what the browser build needs and builds the game's C libraries for WebAssembly, from
# Debian's own source packages, into a cache that later runs reuse:
#   tools/web/build-deps.sh CACHE_DIR
# CACHE_DIR/prefix then holds the headers and static libraries, CACHE_DIR/env.sh the environment
# that emcc needs (sourced by the Makefile). Each library is built once; delete its stamp under
# CACHE_DIR/stamps to build it again.
set -euo pipefail

cache=$(realpath -m "${1:?usage: build-deps.sh CACHE_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-2}
prefix=$cache/prefix
src=$cache/src
stamps=$cache/stamps
mkdir -p "$prefix/include" "$prefix/lib" "$src" "$stamps" "$cache/build"
log() { printf '[web-deps] %s\n' "$*"; }

# --- Debian packages --------------------------------------------------------------------------
packages=(emscripten chromium dpkg-dev webp fonttools vorbis-tools brotli nodejs npm cmake ninja-build make
  pkg-config g++ fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Debian's npm and the machine's own node can both be there; either gives npm.
if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
  missing=("${missing[@]/npm/}")
fi
if [[ " ${missing[*]} " == *" nodejs "* ]] && command -v node >/dev/null; then
  missing=("${missing[@]/nodejs/}")
fi
read -r -a missing <<<"${missing[*]}"
if ((${#missing[@]})); then
  if [[ $(id -u) != 0 ]]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  log "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# --- Source entries: the machine's own mirrors, for deb-src -----------------------------------
# apt-get source needs deb-src lines. They are copied from the enabled deb entries, so no mirror
# is named here and the sources come from wherever the machine's packages come from.
src_list=/etc/apt/sources.list.d/southern-cross-web-src.sources
if ! apt-get source --print-uris -qq zlib >/dev/null 2>&1; then
  [[ $(id -u) == 0 ]] || { echo "deb-src entries are missing; run this once as root"; exit 1; }
  log "adding deb-src entries from the machine's apt sources"
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$src_list" ]] || continue
    # Each stanza with Types: deb is repeated as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*deb/ {
           gsub(/(^|\n)#[^\n]*/, "");
           sub(/Types:[^\n]*/, "Types: deb-src");
           print }' "$f" >>"$tmp"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$tmp.list"
  done
  if [[ -s $tmp.list ]]; then
    cp "$tmp.list" /etc/apt/sources.list.d/southern-cross-web-src.list
  fi
  cp "$tmp" "$src_list"
  rm -f "$tmp" "$tmp.list"
  apt-get update -qq
fi

# --- An emscripten configuration of our own --------------------------------------------------
# Debian's cache is frozen and read-only; emcc needs one it may write to (its system libraries
# for each set of flags land there).
em=$cache/emscripten
if [[ ! -f $stamps/emscripten ]]; then
  log "copying emscripten's cache"
  rm -rf "$em" && mkdir -p "$em"
  cp -a /usr/share/emscripten/cache "$em/cache"
  touch "$stamps/emscripten"
fi
sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' /usr/share/emscripten/.emscripten >"$em/config"
printf "\nCACHE = '%s'\n" "$em/cache" >>"$em/config"
cat >"$cache/env.sh" <<ENV
export EM_CONFIG=$em/config
export EM_CACHE=$em/cache
# Debian's node does not look in /usr/share/nodejs, where emscripten's JavaScript modules are.
export NODE_PATH=/usr/share/nodejs\${NODE_PATH:+:\$NODE_PATH}
export SC_WEB_PREFIX=$prefix
ENV
# shellcheck source=/dev/null
source "$cache/env.sh"

# --- Sources ---------------------------------------------------------------------------------
fetch() {  # fetch SOURCE_PACKAGE: unpacks it under src/ once; prints its folder
  local pkg=$1 dir
  dir=$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1 || true)
  if [[ -z $dir ]]; then
    mkdir -p "$src/$pkg"
    # A mirror may serve the sources of one suite only (the release, not its updates), so each
    # version apt knows is tried, newest first.
    local v ok=""
    for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -u | sort -rV); do
      if (cd "$src/$pkg" && apt-get source -qq "$pkg=$v" >"$cache/fetch-$pkg.log" 2>&1); then
        ok=1
        break
      fi
      rm -rf "${src:?}/$pkg"/*
    done
    [[ -n $ok ]] || { echo "apt-get source $pkg failed; see $cache/fetch-$pkg.log" >&2; exit 1; }
    dir=$(find "$src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
  fi
  printf '%s\n' "$dir"
}

cmake_lib() {  # cmake_lib NAME SOURCE_DIR [CMAKE OPTIONS...]
  local name=$1 dir=$2
  shift 2
  log "building $name"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build-$name.log" 2>&1 &&
    cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build-$name.log" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$cache/build-$name.log" 2>&1 ||
    { echo "building $name failed; see $cache/build-$name.log" >&2; tail -20 "$cache/build-$name.log" >&2; exit 1; }
}

built() { [[ -f $stamps/$1 ]]; }
done_with() { touch "$stamps/$1"; }

if ! built zlib; then
  # Debian's zlib source lacks the Windows resource file its CMake build asks for.
  dir=$(fetch zlib)
  log "building zlib"
  rm -rf "$cache/build/zlib" && cp -a "$dir" "$cache/build/zlib"
  (cd "$cache/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) >"$cache/build-zlib.log" 2>&1 ||
    { echo "building zlib failed; see $cache/build-zlib.log" >&2; exit 1; }
  done_with zlib
fi

if ! built libpng; then
  cmake_lib libpng "$(fetch libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$prefix" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=
  done_with libpng
fi

# A stamp's name says how its library was built: a cache built another way builds it again.
if ! built freetype-truetype-only; then
  # Only the modules the game's fonts need (tools/web/ftmodule-web.h: TrueType, light hinting,
  # anti-aliased drawing), in a copy of the sources. Our zlib, not the copy freetype carries: the
  # game links zlib itself.
  rm -rf "$cache/build/freetype-src" && cp -a "$(fetch freetype)" "$cache/build/freetype-src"
  cp "$here/ftmodule-web.h" "$cache/build/freetype-src/include/freetype/config/ftmodule.h"
  cmake_lib freetype "$cache/build/freetype-src" -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  done_with freetype-truetype-only
fi

if ! built sdl2; then
  cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  done_with sdl2
fi

if ! built sdl2_ttf-without-harfbuzz; then
  # Without HarfBuzz: the six languages are written in Latin letters, which FreeType's kerning
  # lays out as well, and HarfBuzz was a tenth of the page's first download.
  cmake_lib sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF -DCMAKE_PROJECT_INCLUDE="$here/threads-first.cmake"
  done_with sdl2_ttf-without-harfbuzz
fi

if ! built sdl2_mixer; then
  cmake_lib sdl2_mixer "$(fetch libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
  done_with sdl2_mixer
fi

if ! built pcre2; then
  cmake_lib pcre2 "$(fetch pcre2)" -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_BUILD_PCRE2GREP=OFF \
    -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_LIBBZ2=OFF -DPCRE2_SUPPORT_LIBZ=OFF \
    -DPCRE2_SUPPORT_LIBEDIT=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF
  done_with pcre2
fi

if ! built sqlite; then
  # The amalgamation is made natively, then compiled for wasm without threads or extensions.
  dir=$(fetch sqlite3)
  log "building sqlite"
  rm -rf "$cache/build/sqlite" && cp -a "$dir" "$cache/build/sqlite"
  (cd "$cache/build/sqlite" && ./configure >/dev/null && make sqlite3.c &&
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
      -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_MEMSTATUS=0 &&
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") \
    >"$cache/build-sqlite.log" 2>&1 ||
    { echo "building sqlite failed; see $cache/build-sqlite.log" >&2; exit 1; }
  done_with sqlite
fi

# nlohmann/json is headers only; the browser build takes Debian's copy.
if [[ ! -d $prefix/include/nlohmann ]]; then
  [[ -d /usr/include/nlohmann ]] || apt-get install -y -qq nlohmann-json3-dev
  cp -a /usr/include/nlohmann "$prefix/include/"
fi
log "libraries ready in $prefix"
