#!/usr/bin/env bash
# Builds the libraries of the browser build to WebAssembly from Debian's own
# sources, once: a later run with the same compiler and the same source
# versions finds them in the cache and builds nothing.
#   web/build_libraries.sh CACHE
# The libraries are installed into CACHE/<key>/prefix; the script prints that
# folder's path as its last line.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=$(mkdir -p "${1:?usage: build_libraries.sh CACHE}" && cd "$1" && pwd)
packages=(libsdl2 libsdl2-mixer libjpeg-turbo freetype)

# One build at a time: a second one started meanwhile (another work tree, a
# second terminal) waits for it and then finds the libraries made, instead of
# removing the folder the first is building in.
exec 9>"$cache/.lock"
flock 9

bash "$here/fetch_sources.sh" "$cache" "${packages[@]}" >&2

# The key: the compiler's version and every unpacked source's version.
key=$({
    emcc --version | head -n 1
    cd "$cache/src" && ls -d */
} | sha256sum | cut -c 1-16)
prefix=$cache/$key/prefix
if [ -e "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$prefix"

jobs=$(nproc)
# CMake's checks run their test programs under node; the experimental fetch of
# this node would otherwise take them over and the checks come out wrong.
common=(
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch"
    -DBUILD_SHARED_LIBS=OFF
)

build() {
    local name=$1
    shift
    local source
    # A library once installed is kept: a build stopped midway goes on from
    # the library it was making, started afresh.
    if [ -e "$prefix/.built-$name" ]; then
        return
    fi
    source=$(echo "$cache/src/$name"-[0-9]*/)
    echo "building $name" >&2
    rm -rf "$cache/$key/build/$name"
    emcmake cmake -S "$source" -B "$cache/$key/build/$name" "${common[@]}" "$@" >&2
    cmake --build "$cache/$key/build/$name" -j "$jobs" >&2
    cmake --install "$cache/$key/build/$name" >&2
    touch "$prefix/.built-$name"
}

# Threads would need the page to be cross-origin isolated; the game needs none.
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# The game's sounds are WAV and Ogg Vorbis, which SDL_mixer reads itself.
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF
touch "$prefix/.complete"
echo "$prefix"
