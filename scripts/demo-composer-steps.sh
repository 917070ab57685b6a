# Sourced by scripts/demo-composer after demo-lib.sh: the steps that click
# through the post composer. Positions in a 1400x1000 window, light theme.

# The feed's quick composer hint; a group post's group chip on the newest
# card; the group wall's own composer hint and the page's back button.
feed_composer=(757 100) group_chip=(679 472) wall_composer=(712 418) page_back=(92 29)

# The composer dialog grows with what it holds, centred: its frame's white
# top and bottom rows (read at x 400 over the dimmed window) place its
# controls.
dialog_top=0 dialog_bottom=0
find_dialog() { # user
  grab "$1" "$work/dialog.png"
  read -r dialog_top dialog_bottom < <(convert "$work/dialog.png" -crop 1x1000+400+0 +repage txt:- \
    | sed -nE 's/^0,([0-9]+):.*#FFFFFF.*/\1/ip' | sed -n '1h;${x;G;s/\n/ /;p}')
}
# In the dialog: the header's close and "ĐĂNG" buttons, the target chip, the
# first mention suggestion, the toolbar's photo, document, poll, event and
# tag buttons.
dialog_press() { # user control
  find_dialog "$1"
  case $2 in
    close) press "$1" 415 $((dialog_top + 27)) ;;
    publish) press "$1" 960 $((dialog_top + 27)) ;;
    suggestion) press "$1" 476 $((dialog_bottom - 91)) ;;
    target) press "$1" 711 $((dialog_top + 106)) ;;
    photo) press "$1" 663 $((dialog_bottom - 28)) ;;
    file) press "$1" 742 $((dialog_bottom - 28)) ;;
    poll) press "$1" 783 $((dialog_bottom - 28)) ;;
    event) press "$1" 823 $((dialog_bottom - 28)) ;;
    tag) press "$1" 903 $((dialog_bottom - 28)) ;;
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

# Presses the toolbar's button, waits at most 20 s for the system's file
# dialog (a window of its own, which then takes the keyboard) and types the
# quoted paths into its name field.
attach() { # user photo|file path…
  local user=$1 tool=$2 names="" d=${display_of[$1]} windows
  shift 2
  for path in "$@"; do names+="\"$path\" "; done
  dialog_press "$user" "$tool"
  for _ in $(seq 100); do
    windows=$(DISPLAY=$d xdotool search --onlyvisible --name . 2>/dev/null | wc -l)
    [ "$windows" -gt 1 ] && break
    sleep 0.2
  done
  sleep 1 # drawn
  [ -e "$shots/composer-file-dialog-$tool.png" ] || shot "$user" "composer-file-dialog-$tool"
  printf %s "$names" | DISPLAY=$d xclip -selection clipboard -i
  DISPLAY=$d xdotool key ctrl+a ctrl+v Return
  settle "$user"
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
