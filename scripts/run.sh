#!/usr/bin/env bash
# Installs what is missing, builds velarion.scr and runs it under Wine: by
# default the full-screen show (/s) for VL_RUN_SECONDS seconds (60), on the
# current X display when there is one, else on a virtual display.
# Other arguments go to the program instead, e.g. scripts/run.sh /w or /c.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" windows
. "$root/scripts/wine-env.sh"
wine_env_start "$root/build/windows" --use-display
trap wine_env_stop EXIT
[ $# -eq 0 ] && set -- /s
seconds=${VL_RUN_SECONDS:-60}
set +e
timeout "$seconds" wine "$root/build/windows/app/velarion.scr" "$@"
code=$?
set -e
if [ "$code" -eq 124 ]; then
  echo "velarion.scr $* ran for ${seconds} s and was ended"
  exit 0
fi
echo "velarion.scr $* exited with $code"
exit "$code"
