# Sourced by scripts/demo-composer after demo-lib.sh: the steps that click
# through the post composer. Positions in a 1400x1000 window, light theme.

# The feed's quick composer hint; a group post's group chip on the newest
# card; the group wall's own composer hint and the page's back button.
feed_composer=(757 100) group_chip=(679 472) wall_composer=(712 418) page_back=(92 29)

# The composer dialog grows with what it holds, centred: its frame's white
# top and bottom rows (read at x 400 over the dimmed window) place its
# controls.
dialog_top=0 dialog_bottom=0
# Looks again for at most ten seconds while the dialog moves or grows.
find_dialog() { # user
  local rows=""
  for _ in $(seq 20); do
    grab "$1" "$work/dialog.png"
    rows=$(convert "$work/dialog.png" -crop 1x1000+400+0 +repage txt:- \
      | sed -nE 's/^0,([0-9]+):.*#FFFFFF.*/\1/ip' | sed -n '1h;${x;G;s/\n/ /;p}')
    [ -n "$rows" ] && break
    sleep 0.5
  done
  [ -n "$rows" ] || { cp "$work/dialog.png" "$shots/no-dialog.png"; log "$1: FAILED: no composer dialog"; exit 1; }
  read -r dialog_top dialog_bottom <<<"$rows"
}
# In the dialog: the header's close and "ĐĂNG" buttons, the target chip, the
# first mention suggestion, the toolbar's photo, document, poll, event and
# tag buttons.
dialog_press() { # user control
  find_dialog "$1"
  case $2 in
    close) press "$1" 415 $((dialog_top + 27)) ;;
    publish) press "$1" 960 $((dialog_top + 27)) ;;
    suggestion) press "$1" 476 $((dialog_bottom - 141)) ;;
    target) press "$1" 711 $((dialog_top + 106)) ;;
    photo) press "$1" 622 $((dialog_bottom - 28)) ;;
    file) press "$1" 702 $((dialog_bottom - 28)) ;;
    poll) press "$1" 742 $((dialog_bottom - 28)) ;;
    event) press "$1" 782 $((dialog_bottom - 28)) ;;
    tag) press "$1" 862 $((dialog_bottom - 28)) ;;
  esac
}

open_composer() { press "$1" "${feed_composer[@]}"; settle "$1"; }
close_composer() { dialog_press "$1" close; settle "$1"; }

# The composer opened from the wall of the group "Phòng Kinh doanh", reached
# from the newest card (a post of an's on that wall): it starts empty, the
# draft of an's own wall is not for it.
draft_elsewhere() { # user
  press "$1" "${group_chip[@]}"
  settle "$1"
  press "$1" "${wall_composer[@]}"
  settle "$1"
  shot "$1" "composer-other-target"
  close_composer "$1"
  press "$1" "${page_back[@]}"
  settle "$1"
}

# Types the query, shows the suggestions, picks the first and types on.
mention() { # user query rest
  paste_text "$1" "$2"
  settle "$1"
  shot "$1" "composer-mention"
  dialog_press "$1" suggestion
  settle "$1"
  paste_text "$1" "$3"
  settle "$1"
}

# Presses the toolbar's button and types the quoted paths into the system's
# file dialog.
attach() { # user photo|file path…
  local user=$1 tool=$2 names=""
  shift 2
  for path in "$@"; do names+="\"$path\" "; done
  dialog_press "$user" "$tool"
  answer_file_dialog "$user" "composer-file-dialog-$tool" "$names"
}

# Presses "ĐĂNG" and saves the window once the dialog closed on its success
# message.
publish() { # user name
  local before="$work/before-publish.png"
  grab "$1" "$before"
  dialog_press "$1" publish
  shot_after_change "$1" "$before" "$2"
}

# The newest card at the top of the reader's feed, once the sync brought it.
show_post() { # user
  open_feed "$1"
  sleep 5
  DISPLAY=${display_of[$1]} xdotool mousemove --window "$(window_of "$1")" 700 700 click --repeat 20 4
  settle "$1"
  shot "$1" "composer-post-in-feed"
}

# The server slows each upload to 6 s and goes away 9 s after "ĐĂNG", while
# the second of three uploads runs: the composer says so and keeps all; nio
# sees no such post. Back, one press publishes one.
upload_cut_off() { # user text
  local user=$1 count
  demo_stop_server
  demo_serve --media-upload-delay-ms 6000
  open_composer "$user"
  paste_text "$user" "$2"
  attach "$user" photo "$fx/photo-1.png" "$fx/photo-2.jpg"
  attach "$user" file "$fx/agenda.pdf"
  dialog_press "$user" publish
  sleep 8
  shot "$user" "composer-uploading"
  demo_stop_server
  sleep 1.5
  shot "$user" "composer-upload-cut-off"
  demo_serve
  count=$(nio_count count-posts "$wall" "$2")
  log "nio: $count posts \"$2\" while the upload failed"
  sleep 3 # the app's sync finds the server again
  local before="$work/before-publish.png"
  grab "$user" "$before"
  dialog_press "$user" publish
  count=$(nio_count_settled count-posts "$wall" "$2")
  log "nio: $count posts \"$2\" after one press with the server back"
  shot_after_change "$user" "$before" "composer-upload-resent"
}

# What the composer opens over itself, each saved and left with Escape: the
# target sheet, the poll and event builders; then the tag page, left with
# its back button.
show_openers() { # user
  local opener
  for opener in target poll event; do
    dialog_press "$1" "$opener"
    settle "$1"
    shot "$1" "composer-$opener"
    key "$1" Escape
    settle "$1"
  done
  dialog_press "$1" tag
  settle "$1"
  shot "$1" "composer-tag-page"
  press "$1" "${page_back[@]}"
  settle "$1"
}

discard_and_close=(842 550)
# The server takes less than the limit it announces and refuses the second
# picture itself (413): the composer says so and keeps all; nio sees no such
# post. The server comes back as it was.
server_refused() { # user text
  local user=$1 count before="$work/before-publish.png"
  demo_stop_server
  demo_serve --media-upload-accept-bytes 100000
  sleep 3 # the app's sync finds the server again
  open_composer "$user"
  paste_text "$user" "$2"
  attach "$user" photo "$fx/photo-2.jpg"
  grab "$user" "$before"
  dialog_press "$user" publish
  shot_after_change "$user" "$before" "composer-server-refused"
  count=$(nio_count count-posts "$wall" "$2")
  log "nio: $count posts \"$2\" with the picture the server refused"
  # Closed with a picture in it, the composer asks first: "Bỏ đính kèm & Đóng".
  close_composer "$user"
  press "$user" "${discard_and_close[@]}"
  settle "$user"
  demo_stop_server
  demo_serve
  sleep 3
}

# The preferences entry under its key as the app's settings file writes it
# (every character but letters, digits, "_", "-" and "." as %XX); empty when
# there is none.
draft_entry() { # user
  local key
  key=$(printf %s "veska_social_post_draft_${!1}_personal" \
    | /usr/bin/python3 -c 'import re, sys; print(re.sub(r"[^A-Za-z0-9_.-]", lambda m: "%%%02X" % ord(m.group()), sys.stdin.read()))')
  grep -iF "$key=" "$work/app-$1/.local/share/tessaly/preferences.ini" || true
}
# Waits at most 30 s until the entry is other than the given one.
await_draft_entry_change() { # user previous
  local now
  for _ in $(seq 150); do
    now=$(draft_entry "$1")
    [ "$now" != "$2" ] && break
    sleep 0.2
  done
  [ "$now" != "$2" ]
}

# A draft typed is stored; signing out through the settings
# removes it; signed in again, the composer opens empty without the banner.
draft_after_logout() { # user text
  local user=$1 previous
  previous=$(draft_entry "$user")
  open_composer "$user"
  key "$user" ctrl+a
  paste_text "$user" "$2"
  # Stored 450 ms after the last change, while the composer is open.
  if await_draft_entry_change "$user" "$previous" && [ -n "$(draft_entry "$user")" ]; then
    log "$user: the draft is stored: $(draft_entry "$user")"
  else
    log "$user: FAILED: no draft stored"
  fi
  close_composer "$user"
  sign_out "$user"
  for _ in $(seq 150); do [ -z "$(draft_entry "$user")" ] && break; sleep 0.2; done
  if [ -z "$(draft_entry "$user")" ]; then
    log "$user: signed out: no draft entry in the preferences file"
  else
    log "$user: FAILED: the draft entry is still there after signing out"
  fi
  sign_in_again "$user"
  open_feed "$user"
  open_composer "$user"
  shot "$user" "composer-after-logout"
  close_composer "$user"
}

# Through the settings: the rail's gear, "Đăng xuất tài khoản" at the foot
# of its menu, "Đăng xuất" in the question; the app ends on its sign-in page.
settings_gear=(34 965) settings_logout=(170 968) logout_confirm=(868 553)
sign_out() { # user
  log "$1: signs out in the settings"
  press "$1" "${settings_gear[@]}"
  settle "$1"
  press "$1" "${settings_logout[@]}"
  settle "$1"
  shot "$1" "composer-logout-question"
  press "$1" "${logout_confirm[@]}"
  settle "$1"
}
# Signed in again the way the demonstration first signed in, the app then
# started on that session.
sign_in_again() { # user
  stop_app "$1"
  sign_in_app "$1"
  start_app "$1" vi
  put_off_recovery "$1"
  resize "$1" 1400 1000
}
