#!/usr/bin/env bash
# Checks that the Windows host sources stay Qt-free, compile with MinGW-w64
# and that the executable's resources compile.
set -uo pipefail
shopt -s nullglob

root=${1:?usage: mingw_check.sh <source root>}
dir="$root/host/win"
cxx=x86_64-w64-mingw32-g++
windres=x86_64-w64-mingw32-windres

for tool in "$cxx" "$windres"; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool not found; scripts/setup installs mingw-w64" >&2
        exit 1
    fi
done

status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}

sources=("$dir"/*.h "$dir"/*.cpp)
if ((${#sources[@]} == 0)); then
    echo "FAIL: no sources in $dir" >&2
    exit 1
fi
resources="$dir/tessaly.rc"

if qt_includes=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q|qt)' "${sources[@]}" "$resources"); then
    fail "Qt header included in host/win:"
    echo "$qt_includes" >&2
fi

# Each file is force-included into an empty unit, which also proves a header
# self-contained without tripping "#pragma once in main file".
flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror -DUNICODE -D_UNICODE "-I$root")
for source in "${sources[@]}"; do
    "$cxx" "${flags[@]}" -include "$source" -x c++ /dev/null || fail "$cxx ${source#"$root"/}"
done

object=$(mktemp --suffix=.o)
trap 'rm -f "$object"' EXIT
"$windres" -I "$dir" -i "$resources" -o "$object" || fail "$windres host/win/tessaly.rc"

((status == 0)) && echo "host/win: ${#sources[@]} sources and tessaly.rc compile with MinGW-w64"
exit "$status"
