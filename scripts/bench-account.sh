# Sourced by the benchmarks that use the account "bench" (bench-rooms,
# bench-room-open), from the repository root with build_dir set.

# Re-executes the calling script under Xvfb, then in a home of its own inside
# one session bus, so that the credentials the sign-in stores are there for
# every run; returns in that last run with $work set. Call with "$0" "$@".
bench_enter() {
  local script=$1
  shift
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$script" "$@"
  fi
  if [ -z "${TESSALY_BENCH_WORK:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    TESSALY_BENCH_WORK="$work" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
      XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" \
      DBUS_SESSION_BUS_ADDRESS= TESSALY_SESSION_BUS_READY= scripts/with-session-bus "$script" "$@"
    exit
  fi
  work=$TESSALY_BENCH_WORK
}

# Starts the development homeserver with the given seed options, exports
# TESSALY_HOMESERVER_URL and signs the account in once; the server is
# stopped when the script ends.
bench_serve_and_sign_in() {
  local devserver="$PWD/$build_dir/bin/devserver" sign_in="$PWD/$build_dir/tests/bench_sign_in"
  local log="$work/devserver.log" first=
  "$devserver" --port 0 --db "$work/devserver.sqlite" "$@" >"$log" 2>&1 &
  devserver_pid=$!
  trap 'kill "$devserver_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 600); do
    first=$(head -n 1 "$log")
    [[ $first == "devserver listening on "* ]] && break
    kill -0 "$devserver_pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
    sleep 0.1
  done
  [[ $first == "devserver listening on "* ]] || { echo "The development homeserver did not start." >&2; exit 1; }
  export TESSALY_HOMESERVER_URL=${first##* }
  "$sign_in" "$TESSALY_HOMESERVER_URL" bench demo-password >"$work/sign-in.log" 2>&1 \
    || { cat "$work/sign-in.log" >&2; exit 1; }
}

# The median of the numbers on stdin, one a line.
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
