#!/usr/bin/env bash
# build.sh native|tsan|windows|fuzz: configures and builds one of the builds
# (fuzz: only the libFuzzer targets, see scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
case "${1:-}" in
  native)
    cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVL_SANITIZE=address,undefined >/dev/null
    cmake --build "$root/build/native" -j "$jobs" ;;
  tsan)
    cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVL_SANITIZE=thread >/dev/null
    cmake --build "$root/build/tsan" -j "$jobs" ;;
  windows)
    cmake -S "$root" -B "$root/build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
    cmake --build "$root/build/windows" -j "$jobs" ;;
  fuzz)
    cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS=-O1 \
      -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVL_SANITIZE=address,undefined -DVL_FUZZ=ON >/dev/null
    cmake --build "$root/build/fuzz" -j "$jobs" --target vl_fuzzers ;;
  *) echo "usage: build.sh native|tsan|windows|fuzz" >&2; exit 2 ;;
esac
