#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the program need.
# Safe to run again: packages already present are skipped by apt-get.
set -euo pipefail

packages=(
  cmake ninja-build clang g++ python3 pkg-config
  libclang-rt-14-dev # clang's sanitizer and libFuzzer runtimes, only recommended by clang
  libgtest-dev googletest libbenchmark-dev libtbb-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
  wine wine64 xvfb xauth
  glslang-tools spirv-tools libvulkan-dev mesa-vulkan-drivers vulkan-validationlayers vulkan-tools
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
