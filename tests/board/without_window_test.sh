#!/usr/bin/env bash
# zeku-board and zeku-sim configured and built with the window kit left out:
# neither SDL nor X11 is looked for, and neither program loads them (nor what
# SDL brings: the window system, the sound servers).
#   without_window_test.sh SOURCE_DIR BUILD_DIR C_COMPILER CXX_COMPILER [LAUNCHER]
set -euo pipefail
source=$1 dir=$2
launcher=()
if [ -n "${5:-}" ]; then
    # Objects compiled for the main build are the same here: the cache finds them.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$source} CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$5" -DCMAKE_CXX_COMPILER_LAUNCHER="$5")
fi
cmake -S "$source" -B "$dir" -DZEKU_PARTS=server -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER="$3" -DCMAKE_CXX_COMPILER="$4" "${launcher[@]}" \
    -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON >"$dir.log" 2>&1 ||
    { cat "$dir.log"; exit 1; }
if grep -i 'sdl' "$dir/CMakeCache.txt" | grep -v '^CMAKE_DISABLE_FIND_PACKAGE_SDL2'; then
    echo "the server's configuration looked for SDL" >&2
    exit 1
fi
cmake --build "$dir" -j 8 --target zeku-board zeku-sim >>"$dir.log" 2>&1 || { tail -n 40 "$dir.log"; exit 1; }
for program in "$dir/zeku-board" "$dir/zeku-sim"; do
    if ldd "$program" | grep -Ei 'libSDL2|libX11|wayland|pulse|asound'; then
        echo "$program loads the window's libraries" >&2
        exit 1
    fi
done
echo "zeku-board and zeku-sim build and run without the window kit"
