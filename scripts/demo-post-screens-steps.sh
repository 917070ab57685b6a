# Sourced by scripts/demo-post-screens after demo-lib.sh and
# demo-post-steps.sh: the desktop's notification server in an account's home,
# and the steps that click through the post's screens.

# The notification server of the account's home: run, cards, wait, click.
desk() { # step user [arguments]
  "${desk_server[@]}" "$1" "$work/desk-$2" "${@:3}"
}
card_count() { desk cards "$1" | wc -l; }
card_id() { sed -nE 's/^\{"id": ([0-9]+),.*/\1/p' <<<"$1"; }

# The commenter comments on the newest post with pictures of the author
# (author, else an) through the actor; prints the card an's desktop was then
# asked to show, waited for at most two minutes, or nothing.
comment_and_card() { # commenter text picture|"" [mentioned id…]
  local user=$1 text=$2 picture=$3 count
  shift 3
  count=$(card_count an)
  act "$user" comment "${author:-$an}" "$text" "$picture" "$@"
  desk wait an "$count" 120 || log "an: FAILED: no card for \"$text\""
}
last_comment_id() { sed -nE 's/.*comment done .* comment=([^ ]+).*/\1/p' "$work/actor-$1.log" | tail -n 1; }

# Clicks the card and saves the first picture of the window that differs
# from before (looked at as fast as xwd goes: the page on its way in).
click_card() { # user card name
  local user=$1 id before sum
  id=$(card_id "$2")
  [ -n "$id" ] || { log "$user: no card to click"; return 1; }
  # The in-app banner of the same alert (five seconds) goes first, so that nothing else moves meanwhile.
  sleep 6
  settle "$user"
  before=$(DISPLAY=${display_of[$user]} xwd -silent -id "$(window_of "$user")" | md5sum)
  desk click "$user" "$id"
  log "$user: clicked card $id"
  for _ in $(seq 600); do
    DISPLAY=${display_of[$user]} xwd -silent -id "$(window_of "$user")" >"$work/frame.xwd"
    sum=$(md5sum <"$work/frame.xwd")
    if [ "$sum" != "$before" ]; then
      convert xwd:"$work/frame.xwd" "$shots/$3.png"
      log "saved $3.png"
      break
    fi
  done
}
# … then saves the picture it settles on.
open_card() { # user card first-name settled-name
  click_card "$1" "$2" "$3" || return 0
  settle "$1"
  shot "$1" "$4"
}

# binh's comment while an has the post open: it shows on her screen, and
# her desktop is asked for no card within the next 15 seconds.
quiet_while_open() { # user commenter text
  local count
  count=$(card_count "$1")
  grab "$1" "$work/before.png"
  act "$2" comment "$an" "$3" ""
  shot_after_change "$1" "$work/before.png" post-detail-live-comment
  if desk wait "$1" "$count" 15 >"$work/late-card"; then
    log "$1: FAILED: a card while the post was open: $(cat "$work/late-card")"
  else
    log "$1: no card for \"$3\" while the post was open ($count cards before and after)"
  fi
}

# A post an's app has never held: binh's new one on his wall, more than a
# sync's ten events before an follows him, so that her app joins the wall
# without it. binh's comment naming her raises her card; the server, started
# again, holds back the answers naming the post, so the detail screen shows
# its loading card until they are released.
unmerged_post_card() { # loading-name loaded-name
  local card post i
  act binh post-media "Kế hoạch đào tạo tháng tới" "$fx/photo-2.jpg"
  post=$(sed -nE 's/.*post done post=\$([^ ]+) room=.*/\1/p' "$work/actor-binh.log" | tail -n 1)
  for i in $(seq 10); do act binh comment "$binh" "Ghi chú $i" ""; done
  actor=$feed_actor act an follow "$binh"
  card=$(author=$binh comment_and_card binh "@Nguyễn Văn An chị xem kế hoạch này nhé" "" "$an")
  log "an's card for binh's post \$$post: $card"
  demo_stop_server
  demo_serve --media-upload-delay-ms "$DELAY_MS" --hold-path "$post"
  click_card an "$card" "$1" || return 0
  # The card stays while the answers are held (its spinner never holds still); meanwhile a tap that
  # could not resolve the post opens the comment's route (after 2.2 s), and the page slides in.
  sleep 4
  shot an "$1"
  curl -fsS -X POST "$hs/_devserver/hold/v1/release" >/dev/null
  settle an
  shot an "$2"
}

close_screen() { press "$1" "${detail_back[@]}"; settle "$1"; shot "$1" "post-detail-closed"; }

# Positions in a 1400x1000 window: the detail screen's and the other pages'
# back buttons, the report page's second reason and its button, its composer's field and send button; in the
# feed scrolled to its top, the newest card's menu, likes and share button,
# and the menu's report item.
detail_back=(90 30) detail_field=(757 933) detail_send=(1050 973)
feed_card_menu=(1064 478) feed_card_likes=(400 924) feed_card_share=(974 978) menu_report=(465 870)
page_back=(90 27) report_reason=(550 160) report_send=(734 960)

# The server goes away while the detail comment's picture is on its way (it
# answers uploads DELAY_MS late): the screen says so and keeps the comment;
# nio sees none.
detail_upload_cut_off() { # user picture text
  local user=$1 count
  hold_clipboard "$user" "$2"
  press "$user" "${detail_field[@]}"
  key "$user" ctrl+v
  sleep 1
  type_text "$user" "$3"
  press "$user" "${detail_send[@]}"
  sleep 3 # inside the upload's delay
  demo_stop_server
  sleep 1.5 # the failure's message shows for a few seconds
  shot "$user" "post-detail-upload-cut-off"
  demo_serve --media-upload-delay-ms "$DELAY_MS"
  count=$(nio count-comments "$wall" "$3" | sed -nE 's/^nio count-comments ([0-9]+)$/\1/p')
  log "nio: $count comments \"$3\" after the upload was cut off"
}

# The newest card's pages as the user opens them from the feed.
show_pages() { # user
  local user=$1
  open_feed "$user"
  press "$user" "${feed_card_likes[@]}"
  settle "$user"
  shot "$user" "post-likes-page"
  press "$user" "${page_back[@]}"
  settle "$user"
  press "$user" "${feed_card_share[@]}"
  settle "$user"
  shot "$user" "post-share-sheet"
  key "$user" Escape
  settle "$user"
}

# The report page, and a report filed while the server is down.
report_server_down() { # user
  local user=$1
  open_feed "$user"
  press "$user" "${feed_card_menu[@]}"
  settle "$user"
  press "$user" "${menu_report[@]}"
  settle "$user"
  shot "$user" "post-report-page"
  press "$user" "${report_reason[@]}"
  settle "$user"
  demo_stop_server
  press "$user" "${report_send[@]}"
  sleep 1.5
  shot "$user" "post-report-server-down"
  sleep 5 # the message goes: the button is there to try again
  shot "$user" "post-report-server-down-later"
  demo_serve --media-upload-delay-ms "$DELAY_MS"
  press "$user" "${page_back[@]}"
  settle "$user"
}
