# Sourced by the scripts that run Windows binaries: gives Wine a prefix of the
# build's own, a primed wineserver, no crash dialog, a virtual display and a
# silent sound device. Call wine_env_start <build-dir> [--use-display]; with
# --use-display an existing X display is used instead of a virtual one.
# wine_env_stop ends it.

wine_env_start_xvfb() {
  local display_file="$1/xvfb-display"
  rm -f "$display_file"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x24 3>"$display_file" >/dev/null 2>&1 &
  VL_XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$display_file")"
}

wine_env_start() {
  local build_dir
  build_dir=$(cd "$1" && pwd)
  export WINEPREFIX="$build_dir/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export XDG_CONFIG_HOME="$build_dir/xdg"
  mkdir -p "$XDG_CONFIG_HOME/alsa"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$XDG_CONFIG_HOME/alsa/asoundrc"

  # Xvfb picks a free display itself (-displayfd), so parallel runs never share one;
  # it is ended later by its process id.
  if [ "${2:-}" = "--use-display" ] && [ -n "${DISPLAY:-}" ]; then
    VL_XVFB_PID=
  else
    wine_env_start_xvfb "$build_dir"
  fi

  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    timeout 300 wineboot --init </dev/null >/dev/null 2>&1 || true
  fi
  # Without a primed server Wine's helpers inherit ctest's pipes and each test waits.
  timeout 60 wineserver -p </dev/null >/dev/null 2>&1 || true
  timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1 || true
}

wine_env_stop() {
  timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true
  if [ -n "${VL_XVFB_PID:-}" ]; then
    kill "$VL_XVFB_PID" 2>/dev/null || true
    wait "$VL_XVFB_PID" 2>/dev/null || true
  fi
}
