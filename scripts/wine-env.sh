# Sourced by the scripts that run Windows binaries: gives Wine a prefix of the
# build's own, a primed wineserver, no crash dialog, a virtual display and a
# silent sound device. Call wine_env_start <build-dir>; wine_env_stop ends it.

wine_env_start() {
  local build_dir
  build_dir=$(cd "$1" && pwd)
  export WINEPREFIX="$build_dir/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export XDG_CONFIG_HOME="$build_dir/xdg"
  mkdir -p "$XDG_CONFIG_HOME/alsa"
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$XDG_CONFIG_HOME/alsa/asoundrc"

  # Xvfb on the first free display, ended later by its process id.
  local display=90
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -nolisten tcp -screen 0 1280x720x24 >/dev/null 2>&1 &
  VL_XVFB_PID=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    sleep 0.1
  done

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
