#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the native build
# under AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a
# few seconds from its seeds, the tests that use threads under
# ThreadSanitizer, and the Windows build under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/deps.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1

"$root/scripts/build.sh" native
ctest --test-dir "$root/build/native" -j "$jobs" --output-on-failure

"$root/scripts/fuzz.sh" 5

"$root/scripts/build.sh" tsan
ctest --test-dir "$root/build/tsan" -j "$jobs" -L threads --output-on-failure --no-tests=ignore

"$root/scripts/build.sh" windows
. "$root/scripts/wine-env.sh"
wine_env_start "$root/build/windows"
trap wine_env_stop EXIT
ctest --test-dir "$root/build/windows" -j "$jobs" --output-on-failure
