# Sourced by the demonstrations with two instances of the app (demo-feed,
# demo-post), from the repository root with build_dir, shots and the
# displays array set: the development homeserver, the Xvfb displays, homes of
# their own for the apps and the actors, and the clicks and screenshots.

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
log() { echo "[demo $(date +%T)] $*" >&2; }

# Starts the homeserver with the demo accounts and the given options on a
# database in the work folder (PORT: the port, else a free one); sets hs,
# server, an, binh and devserver_pid. Started again with the same port, it
# finds what it held.
demo_serve() {
  local first=
  "$build_dir/bin/devserver" --port "${PORT:-0}" --demo --db "$work/devserver.sqlite" "$@" >"$work/devserver.log" 2>&1 &
  devserver_pid=$!
  pids+=("$devserver_pid")
  for _ in $(seq 600); do
    first=$(head -n 1 "$work/devserver.log")
    [[ $first == "devserver listening on "* ]] && break
    sleep 0.1
  done
  [[ $first == "devserver listening on "* ]] || { cat "$work/devserver.log" >&2; exit 1; }
  hs=${first##* }
  PORT=${hs##*:}
  if [ -z "${server:-}" ]; then
    server=$(grep -o 'demo account @an:[^ ]*' "$work/devserver.log" | head -n 1)
    server=${server#*:}
  fi
  an="@an:$server" binh="@binh:$server"
}
demo_stop_server() {
  kill "$devserver_pid" 2>/dev/null || true
  wait "$devserver_pid" 2>/dev/null || true
}

demo_displays() {
  for d in "${displays[@]}"; do
    Xvfb "$d" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb${d#:}.log" 2>&1 &
    pids+=($!)
  done
  for d in "${displays[@]}"; do
    for _ in $(seq 100); do xdpyinfo -display "$d" >/dev/null 2>&1 && break; sleep 0.1; done
  done
  declare -gA display_of=([an]=${displays[0]} [binh]=${displays[1]:-${displays[0]}})
}

# Runs a command in the named home: its own data folder, settings, runtime
# folder, session bus and keyring.
in_home() {
  local home="$work/$1"
  shift
  mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime" "$home/keyring"
  chmod 700 "$home/runtime"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
    XDG_RUNTIME_DIR="$home/runtime" TESSALY_KEYRING_DATA="$home/keyring" DBUS_SESSION_BUS_ADDRESS= \
    TESSALY_SESSION_BUS_READY= scripts/with-session-bus "$@"
}

# One step of an account's actor ($actor), signed in as another device of
# the account in a home of its own.
act() {
  local user=$1
  shift
  log "$user: $*"
  QT_QPA_PLATFORM=offscreen in_home "actor-$user" "$actor" "$hs" "$user" demo-password "$@" >>"$work/actor-$user.log" 2>&1 \
    || { cat "$work/actor-$user.log" >&2; exit 1; }
  tail -n 1 "$work/actor-$user.log" >&2
}

# The way the app signs in, before the app starts on the stored session.
sign_in_app() {
  log "$1: the app signs in"
  QT_QPA_PLATFORM=offscreen in_home "app-$1" "$sign_in" "$hs" "$1" demo-password >>"$work/app-$1.log" 2>&1 \
    || { cat "$work/app-$1.log" >&2; exit 1; }
}
declare -A app_pid
# THEME (1 light, 2 dark) is stored as the settings screen stores it; unset
# leaves the stored one. Arguments after the locale come before the app on
# its command line: VAR=value, or a command that runs it (strace …).
start_app() { # user locale [VAR=value…]
  local user=$1 locale=$2
  shift 2
  in_home "app-$user" bash -c '
    prefs="$XDG_DATA_HOME/tessaly/preferences.ini"
    mkdir -p "$(dirname "$prefs")"
    # The stored language choice, as the settings screen stores it.
    grep -q "^\[General\]" "$prefs" 2>/dev/null || printf "[General]\n" >>"$prefs"
    sed -i "/^app_locale=/d; s/^\[General\]$/[General]\napp_locale=$1/" "$prefs"
    [ -z "$2" ] || sed -i "/^theme_mode=/d; s/^\[General\]$/[General]\ntheme_mode=$2/" "$prefs"
    display=$3 app=$4
    shift 4
    exec env DISPLAY="$display" "$@" "$app"' bash "$locale" "${THEME:-}" "${display_of[$user]}" "$app" "$@" \
    >>"$work/app-$user.log" 2>&1 &
  pids+=($!)
  app_pid[$user]=$!
}
stop_app() {
  kill "${app_pid[$1]}" 2>/dev/null || true
  wait "${app_pid[$1]}" 2>/dev/null || true
}

# The app's top-level window on the account's display, once it is mapped.
window_of() {
  local id=
  for _ in $(seq 600); do
    id=$(DISPLAY=${display_of[$1]} xdotool search --onlyvisible --name . 2>/dev/null | tail -n 1) && [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { cat "$work/app-$1.log" >&2; echo "no window for $1" >&2; exit 1; }
  echo "$id"
}
resize() { # user width height
  local w
  w=$(window_of "$1")
  DISPLAY=${display_of[$1]} xdotool windowmove "$w" 0 0 windowsize "$w" "$2" "$3"
}
click() { # user x y (in the window)
  local w
  w=$(window_of "$1")
  DISPLAY=${display_of[$1]} xdotool mousemove --window "$w" "$2" "$3" click 1
}
key() { DISPLAY=${display_of[$1]} xdotool key --window "$(window_of "$1")" "$2"; }

# The window's picture as PNG text-free of the rest of the screen.
grab() { # user file
  DISPLAY=${display_of[$1]} xwd -silent -id "$(window_of "$1")" | convert xwd:- "$2"
}
# Waits until the window's picture has changed from the given one and then
# holds still for two looks (the app drew what the last step caused), at most
# a ceiling of two minutes; then saves it.
shot_after_change() { # user before-file name
  local user=$1 before=$2 name=$3 now="$work/now.png" last=""
  for _ in $(seq 120); do
    grab "$user" "$now"
    if ! cmp -s <(convert "$before" rgb:-) <(convert "$now" rgb:-); then
      local sum
      sum=$(convert "$now" rgb:- | md5sum)
      [ "$sum" = "$last" ] && break
      last=$sum
    fi
    sleep 1
  done
  cp "$now" "$shots/$name.png"
  log "saved $name.png"
}
shot() { grab "$1" "$shots/$2.png"; log "saved $2.png"; }

# Waits until the window holds still for two looks a second apart (at most
# two minutes), so that the next click meets what is drawn.
settle() {
  local last="" sum
  for _ in $(seq 120); do
    sum=$(DISPLAY=${display_of[$1]} xwd -silent -id "$(window_of "$1")" | md5sum)
    [ "$sum" = "$last" ] && return 0
    last=$sum
    sleep 1
  done
}
# Positions in a 1280x720 window (the app's first size).
rail_chats=(34 120) rail_feed=(34 276) later=(494 479) rest=(34 400)
press() { click "$1" "$2" "$3"; DISPLAY=${display_of[$1]} xdotool mousemove --window "$(window_of "$1")" "${rest[@]}"; }
# The app signs in after the actor's device did: it offers to recover the
# account's keys first (a dialog with a yellow warning box); "Để sau" puts it
# off (its box is dark or light with the theme). Waits for it at most a minute.
put_off_recovery() {
  local colour
  for _ in $(seq 60); do
    grab "$1" "$work/prompt.png"
    colour=$(convert "$work/prompt.png" -format "%[pixel:p{850,360}]" info:)
    if [ "$colour" = "srgb(50,57,33)" ] || [ "$colour" = "srgb(254,245,230)" ]; then
      press "$1" "${later[@]}"
      settle "$1"
      return 0
    fi
    sleep 1
  done
  log "$1: no key recovery offered"
}
open_feed() { press "$1" "${rail_feed[@]}"; settle "$1"; }

# Waits at most 20 s for the system's file dialog (a window of its own, which
# then takes the keyboard) that the last press opened; a shot of it under
# the given name unless there is one already; then types the names into its
# name field.
answer_file_dialog() { # user shot-name names
  local d=${display_of[$1]} windows
  for _ in $(seq 100); do
    windows=$(DISPLAY=$d xdotool search --onlyvisible --name . 2>/dev/null | wc -l)
    [ "$windows" -gt 1 ] && break
    sleep 0.2
  done
  sleep 1 # drawn
  [ -e "$shots/$2.png" ] || shot "$1" "$2"
  printf %s "$3" | DISPLAY=$d xclip -selection clipboard -i
  DISPLAY=$d xdotool key ctrl+a ctrl+v Return
  settle "$1"
}

# Types the text into the focused field through the display's clipboard:
# xdotool drops the letters outside ASCII.
paste_text() { # user text
  printf %s "$2" | DISPLAY=${display_of[$1]} xclip -selection clipboard -i
  key "$1" ctrl+v
}

# A one-page PDF with one line of text.
make_pdf() { # file text
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
text = b"BT /F1 24 Tf 72 720 Td (%s) Tj ET" % sys.argv[2].encode("latin-1")
objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           b"/Resources << /Font << /F1 5 0 R >> >> >>",
           b"<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text),
           b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
out, offsets = bytearray(b"%PDF-1.4\n"), []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open(sys.argv[1], "wb").write(out)
PY
}

# nio's count of what the step names ("nio <step> <n>" is its last line).
nio_count() { # nio step arguments…
  nio "$@" | sed -nE "s/^nio $1 ([0-9]+)\$/\\1/p"
}
# Once something was sent: nio's count once it is at least one (asked once a
# second, at most a minute), asked again five seconds later, when a second
# one would have come.
nio_count_settled() { # nio step arguments…
  local count
  for _ in $(seq 60); do
    count=$(nio_count "$@")
    [ "${count:-0}" -ge 1 ] && break
    sleep 1
  done
  sleep 5
  nio_count "$@"
}
