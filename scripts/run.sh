#!/usr/bin/env bash
# Installs what is missing, builds velarion.scr and runs it under Wine.
# Arguments go to the program (default /s, the full-screen show).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" windows
. "$root/scripts/wine-env.sh"
wine_env_start "$root/build/windows"
trap wine_env_stop EXIT
[ $# -eq 0 ] && set -- /s
set +e
timeout "${VL_RUN_TIMEOUT:-600}" wine "$root/build/windows/app/velarion.scr" "$@"
code=$?
echo "velarion.scr $* exited with $code"
exit $code
