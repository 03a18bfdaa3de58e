# shellcheck shell=bash
# Sourced: starts and stops one wineserver for the build's prefix, so that test
# processes start in milliseconds instead of seconds.
wine_session_start() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  mkdir -p "$WINEPREFIX"
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p
  # The first program starts winedevice; keep it off our output pipes.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i </dev/null >/dev/null 2>&1 || true
  fi
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_session_stop() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
