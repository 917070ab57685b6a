# Sourced by scripts/demo-post after demo-lib.sh: the fixtures and the steps
# that click through the post card, its comments sheet and its viewer.

# Two pictures, a three-second WebM film with sound, a one-page PDF, two
# pictures to paste and one over the homeserver's 50 MB limit; a second film
# (an orange ball on blue) to play alone in its card.
make_fixtures() { # folder
  local dir=$1
  mkdir -p "$dir"
  convert -size 800x600 gradient:'#38bdf8-#1e3a8a' -fill '#f97316' -draw 'circle 400,300 400,180' "$dir/photo-1.png"
  convert -size 800x600 -seed 7 plasma:'#22c55e-#facc15' "$dir/photo-2.jpg"
  gst-launch-1.0 -q videotestsrc num-buffers=90 pattern=ball ! video/x-raw,width=320,height=240,framerate=30/1 \
    ! vp8enc ! mux. audiotestsrc num-buffers=130 wave=sine ! audioconvert ! vorbisenc ! mux. \
    webmmux name=mux ! filesink location="$dir/clip.webm"
  gst-launch-1.0 -q videotestsrc num-buffers=90 pattern=ball background-color=0xff1e3a8a foreground-color=0xfff97316 \
    ! video/x-raw,width=320,height=240,framerate=30/1 ! vp8enc ! webmmux ! filesink location="$dir/film.webm"
  make_pdf "$dir/agenda.pdf" "Agenda: review, plans, questions"
  convert -size 480x320 gradient:'#fde68a-#ef4444' -fill white -draw 'rectangle 60,60 420,260' "$dir/pasted.png"
  convert -size 480x320 gradient:'#a7f3d0-#0f766e' "$dir/pasted-2.png"
  convert -size 4200x4200 -seed 3 xc: +noise Random -depth 8 -define png:compression-level=0 "$dir/huge.png"
  log "fixtures: $(cd "$dir" && ls -s --block-size=K | tr '\n' ' ')"
}

# The picture on the account's display's clipboard, offered by a helper that
# keeps it there until it is stopped.
hold_clipboard() { # user picture
  in_home "clip-$1" env DISPLAY="${display_of[$1]}" QT_QPA_PLATFORM=xcb "$actor" "$hs" "$1" demo-password clipboard "$2" \
    >>"$work/clipboard-$1.log" 2>&1 &
  clipboard_pid=$!
  pids+=("$clipboard_pid")
  for _ in $(seq 100); do grep -q "clipboard done" "$work/clipboard-$1.log" && return 0; sleep 0.1; done
  echo "the clipboard helper did not start" >&2
  exit 1
}
release_clipboard() { kill "${clipboard_pid:-}" 2>/dev/null || true; wait "${clipboard_pid:-}" 2>/dev/null || true; }

# Positions in a 1400x1000 window with the feed scrolled by to_card: the
# newest post's card, with the poll's and the event's cards below it. Its
# inline comment, once there is one, moves what is below it down.
card_first_picture=(612 162) card_film_play=(975 182) card_pdf_row=(693 319) card_comment=(734 394) card_comment_later=(714 436)
viewer_back=(22 28)
sheet_field=(721 933) sheet_send=(996 973)

# The feed goes back to its top when a sync changes it: each press first
# scrolls from the top to the newest card.
to_card() {
  local w
  w=$(window_of "$1")
  DISPLAY=${display_of[$1]} xdotool mousemove --window "$w" 700 700 click --repeat 20 4 click --repeat 4 5
  sleep 1
}
card_press() { to_card "$1"; press "$1" "$2" "$3"; }

show_card() { # user theme
  resize "$1" 1400 1000
  settle "$1"
  to_card "$1"
  shot "$1" "post-card-$2"
}

# Presses the film's tile, which plays it in the viewer; saves it a second and
# a half into its three, then goes back.
play_film() { # user
  card_press "$1" "${card_film_play[@]}"
  sleep 1.5
  shot "$1" "post-film-playing"
  press "$1" "${viewer_back[@]}"
  settle "$1"
}

# Presses the file row and waits at most a minute for the saved file in the account's Downloads.
save_attachment() { # user original
  local name saved
  name=$(basename "$2")
  card_press "$1" "${card_pdf_row[@]}"
  for _ in $(seq 60); do
    saved=$(find "$work/app-$1/Downloads" -name "${name%.*}*" -type f 2>/dev/null | head -n 1) || true
    [ -n "$saved" ] && break
    sleep 1
  done
  if [ -n "$saved" ] && cmp -s "$saved" "$2"; then
    log "$1: the file row saved $(basename "$saved"): the same bytes as the original"
  else
    log "$1: FAILED: the file row saved ${saved:-nothing} (not the original's bytes)"
  fi
}

open_sheet() { # user [later: the card has an inline comment]
  if [ -n "${2:-}" ]; then card_press "$1" "${card_comment_later[@]}"; else card_press "$1" "${card_comment[@]}"; fi
  settle "$1"
}
close_sheet() { key "$1" Escape; settle "$1"; }
# Types the text into the focused field through the display's clipboard:
# xdotool drops the letters outside ASCII. The picture's helper lets go first.
type_text() { # user text
  release_clipboard
  paste_text "$1" "$2"
}
# Types the text into the sheet's field after pasting the picture there.
paste_and_type() { # user picture text
  hold_clipboard "$1" "$2"
  press "$1" "${sheet_field[@]}"
  key "$1" ctrl+v
  sleep 1 # the picture is attached
  type_text "$1" "$3"
}

comment_with_picture() { # user text picture
  open_sheet "$1"
  paste_and_type "$1" "$3" "$2"
  key "$1" Return
  settle "$1"
  release_clipboard
  shot "$1" "post-sheet-sent-light"
  close_sheet "$1"
}

show_thread() { # user theme
  open_sheet "$1" later
  shot "$1" "post-sheet-$2"
  close_sheet "$1"
}

show_viewer() { # user theme
  card_press "$1" "${card_first_picture[@]}"
  settle "$1"
  shot "$1" "post-viewer-$2"
  press "$1" "${viewer_back[@]}"
  settle "$1"
}

# The server goes away while the comment's picture is on its way: the sheet
# says so and keeps both; nio sees no comment. Back, one press sends one.
upload_cut_off() { # user picture text
  local user=$1 count
  demo_stop_server
  demo_serve --media-upload-delay-ms 15000
  open_sheet "$user" later
  paste_and_type "$user" "$2" "$3"
  press "$user" "${sheet_send[@]}"
  sleep 3 # inside the upload's 15 s
  demo_stop_server
  # Not settled: the lost connection's banner turns; the failure's message shows for a few seconds.
  sleep 1.5
  shot "$user" "post-sheet-upload-cut-off"
  demo_serve
  count=$(nio_count count-comments "$wall" "$3")
  log "nio: $count comments \"$3\" while the upload failed"
  press "$user" "${sheet_send[@]}"
  count=$(nio_count_settled count-comments "$wall" "$3")
  log "nio: $count comments \"$3\" after one press with the server back"
  settle "$user"
  shot "$user" "post-sheet-upload-resent"
  release_clipboard
  close_sheet "$user"
}

# The picture as image/png on the display's clipboard (xclip keeps it there
# until another owner takes it), once the clipboard offers that type; at
# most 20 s.
clip_picture() { # user picture
  local d=${display_of[$1]}
  release_clipboard
  DISPLAY=$d xclip -selection clipboard -t image/png -i "$2"
  for _ in $(seq 100); do
    DISPLAY=$d xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -qx image/png && return 0
    sleep 0.2
  done
  log "$1: FAILED: the clipboard does not offer the picture"
}

picture_too_large() { # user picture
  local before="$work/before-paste.png"
  open_sheet "$1" later
  clip_picture "$1" "$2"
  press "$1" "${sheet_field[@]}"
  grab "$1" "$before"
  key "$1" ctrl+v
  shot_after_change "$1" "$before" "post-sheet-too-large-pasted"
  type_text "$1" "Ảnh rất lớn"
  press "$1" "${sheet_send[@]}"
  settle "$1"
  shot "$1" "post-sheet-too-large"
  close_sheet "$1"
}

# The post with local paths and a javascript: link: the card shows neither
# as a tile or a file row, and the app's trace opens no such file.
unsafe_links() { # user trace
  settle "$1"
  shot "$1" "post-card-unsafe"
  if grep -q '/etc/hostname' "$2"; then
    log "$1: FAILED: the app touched /etc/hostname: $(grep -m 3 /etc/hostname "$2" | tr '\n' ' ')"
  else
    log "$1: the app's $(wc -l <"$2") file calls name no /etc/hostname"
  fi
}

# The rows where the columns at both x are the colour (within 8 %), from
# the top.
colour_rows() { # picture x1 x2 colour
  local x
  for x in "$2" "$3"; do
    convert "$1" -crop "1x1000+$x+0" +repage -fuzz 8% -fill '#FF00FF' -opaque "$4" txt:- \
      | sed -nE 's/^0,([0-9]+):.*#FF00FF.*/\1/ip'
  done | sort -n | uniq -d
}
# The event card's "Quan tâm" button is framed in amber (x 960 to 1070):
# the top row of its frame.
event_buttons_row() { colour_rows "$1" 975 1050 '#F59E0B' | head -n 1; }
# A poll option is a 40-pixel row framed in #D1D5DB across the card: its top
# and bottom edges are 39 rows apart. The first option's top row.
poll_option_row() {
  colour_rows "$1" 700 900 '#D1D5DB' | awk '{ seen[$1] = 1; rows[NR] = $1 }
    END { for (i = 1; i <= NR; i++) if (seen[rows[i] + 39]) { print rows[i]; exit } }'
}
# Scrolls the feed from its top one wheel step more each time (at most 40)
# until the locator finds its row below the app bar and above the bottom
# edge, and presses x there, dy below that row.
press_located() { # user locator x dy
  local user=$1 w row n
  w=$(window_of "$user")
  for n in $(seq 0 40); do
    DISPLAY=${display_of[$user]} xdotool mousemove --window "$w" 700 700 click --repeat 40 4
    [ "$n" -eq 0 ] || DISPLAY=${display_of[$user]} xdotool click --repeat "$n" 5
    sleep 1
    grab "$user" "$work/locate.png"
    row=$("$2" "$work/locate.png")
    if [ -n "$row" ] && [ "$row" -ge 80 ] && [ "$row" -le 900 ]; then
      press "$user" "$3" $((row + $4))
      return 0
    fi
  done
  log "$user: FAILED: $2 found nothing in the feed"
  return 1
}

# The poll and the event card after binh's refused vote and answer, each
# pressed again in the app: the first poll option, the event's "Tham gia".
refused_on_card() {
  local user=$1
  press_located "$user" poll_option_row 468 20 || true
  settle "$user"
  shot "$user" "post-refused-poll"
  press_located "$user" event_buttons_row 898 17 || true
  settle "$user"
  shot "$user" "post-refused-event"
}

# A film alone in its post plays inside the card, at the full width of the
# card (x 374 to 1094 in a 1400x1000 window). Rows are found from the
# player's progress track (white at 12 % over black): the picture is 100
# above it, the play button 198 above it at x 734.
inline_left=374 inline_width=720 inline_play_x=734
# The first row from the top where the track shows at its right end; empty
# when none does.
track_row() { # picture
  convert "$1" -crop "1x1000+$((inline_left + inline_width - 10))+0" +repage txt:- \
    | sed -nE 's/^0,([0-9]+):.*#1F1F1F.*/\1/ip' | head -n 1
}
# How many pixels of the progress row are drawn in the played part's blue.
played_pixels() { # picture row
  convert "$1" -crop "${inline_width}x1+${inline_left}+$2" +repage txt:- | grep -ci '#3B82F6' || true
}
# How many pixels of the picture row are near the film's blue or orange.
frame_colours() { # picture row
  convert "$1" -crop "${inline_width}x1+${inline_left}+$2" +repage -fuzz 10% -fill white \
    -opaque '#1E3A8A' -opaque '#F97316' -fill black +opaque white -format '%[fx:round(mean*w)]' info:
}
# Waits at most a minute for the film's card at the top of the feed and
# scrolls until the whole card shows; presses the card's own
# play button, waits at most a minute until the progress moved on between
# two looks with the film's picture drawn, and saves the window and the card.
play_in_card() { # user
  local user=$1 started=$SECONDS before=0 now=0 colours=0 played="" row="" w
  w=$(window_of "$user")
  # The card comes with a sync.
  for _ in $(seq 60); do
    to_card "$user"
    grab "$user" "$work/inline.png"
    row=$(track_row "$work/inline.png")
    [ -n "$row" ] && break
  done
  # Up until the whole card shows below the app bar, back down when it went out of sight.
  for _ in $(seq 4); do
    [ -z "$row" ] || [ "$row" -ge 540 ] && break
    DISPLAY=${display_of[$user]} xdotool mousemove --window "$w" 700 700 click 4
    sleep 1
    grab "$user" "$work/inline.png"
    local higher
    higher=$(track_row "$work/inline.png")
    if [ -z "$higher" ]; then
      DISPLAY=${display_of[$user]} xdotool mousemove --window "$w" 700 700 click 5
      sleep 1
      grab "$user" "$work/inline.png"
      break
    fi
    row=$higher
  done
  row=$(track_row "$work/inline.png")
  if [ -z "$row" ] || [ "$row" -lt 300 ]; then
    log "$user: FAILED: no film player with its play button in sight"
    return 0
  fi
  shot "$user" "post-card-film-paused"
  press "$user" "$inline_play_x" "$((row - 198))"
  for _ in $(seq 120); do
    grab "$user" "$work/inline.png"
    now=$(played_pixels "$work/inline.png" "$row")
    colours=$(frame_colours "$work/inline.png" "$((row - 100))")
    if [ "$now" -gt "$before" ] && [ "$before" -gt 0 ] && [ "$colours" -gt 0 ]; then
      played="$before→$now"
      break
    fi
    before=$now
    sleep 0.5
  done
  cp "$work/inline.png" "$shots/post-card-film-playing.png"
  convert "$work/inline.png" -crop "${inline_width}x$((row > 500 ? 560 : row + 60))+${inline_left}+$((row > 500 ? row - 500 : 0))" \
    +repage "$shots/post-card-film-playing-card.png"
  if [ -n "$played" ]; then
    log "$user: the film plays in the card: played part $played of $inline_width pixels, film colours in $colours pixels, $((SECONDS - started)) s"
  else
    log "$user: FAILED: the film did not play in the card (played part $now pixels, film colours in $colours pixels)"
  fi
}
