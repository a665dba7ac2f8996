#!/usr/bin/env bash
# fuzz.sh <seconds> [target...]: builds the libFuzzer targets (build/fuzz) and
# runs each target (all of fuzz/seeds/ when none is named) for <seconds>, at
# most four at a time (VL_FUZZ_JOBS), starting from its committed seeds
# (fuzz/seeds/<target>) and the corpus earlier runs grew
# (build/fuzz/corpus/<target>). An input that crashes a target, breaks one of
# its properties, leaks or runs longer than 10 s is kept in
# build/fuzz/findings/<target>/ and the script fails. Replay one with
# build/fuzz/fuzz/fuzz_<target> <file>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz.sh <seconds> [target...]}
shift
jobs=${VL_FUZZ_JOBS:-4}
out="$root/build/fuzz"

"$root/scripts/build.sh" fuzz >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$root"/fuzz/seeds/*/; do
    targets+=("$(basename "$seeds")")
  done
fi

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
  local target=$1
  local corpus="$out/corpus/$target" findings="$out/findings/$target" log="$out/logs/$target.log"
  mkdir -p "$corpus" "$findings" "$out/logs"
  "$out/fuzz/fuzz_$target" "$corpus" "$root/fuzz/seeds/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1
}

# A simple pool: start targets while fewer than $jobs run, remember failures.
declare -A pids=()
failed=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_target "$target" &
  pids[$target]=$!
done
for target in "${targets[@]}"; do
  if ! wait "${pids[$target]}"; then
    failed+=("$target")
  fi
done

printf '%-16s %14s %8s  %s\n' target executions seconds result
for target in "${targets[@]}"; do
  log="$out/logs/$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  result=ok
  if [[ " ${failed[*]} " == *" $target "* ]]; then
    result="FAILED (see $log)"
  fi
  printf '%-16s %14s %8s  %s\n' "$target" "${runs:-?}" "$seconds" "$result"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings kept in $out/findings/" >&2
  exit 1
fi
