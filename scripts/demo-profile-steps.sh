# Sourced by scripts/demo-profile after demo-lib.sh: each account's screens
# in tests/screen_stage, asked where things are (by object name or text) and
# clicked there with xdotool.

declare -A stage_pid stage_in
# Shows the QML screen over the account's stored session on its display;
# waits at most a minute for it.
stage_start() { # user qml
  local user=$1 fifo="$work/stage-$1.in"
  rm -f "$fifo" && mkfifo "$fifo"
  : >"$work/stage-$user.log"
  in_home "app-$user" env DISPLAY="${display_of[$user]}" "$stage" "$2" <"$fifo" >>"$work/stage-$user.log" \
    2>>"$work/stage-$user.err" &
  stage_pid[$user]=$!
  pids+=($!)
  exec {fd}>"$fifo"
  stage_in[$user]=$fd
  for _ in $(seq 300); do grep -q '^stage shown' "$work/stage-$user.log" && break; sleep 0.2; done
  grep -q '^stage shown' "$work/stage-$user.log" || { cat "$work/stage-$user.err" >&2; log "$user: FAILED: no stage"; exit 1; }
  resize "$user" 1280 900
  settle "$user"
}
stage_stop() { # user
  exec {stage_in[$1]}>&-
  kill "${stage_pid[$1]}" 2>/dev/null || true
  wait "${stage_pid[$1]}" 2>/dev/null || true
}

# Sets x y w h to where the stage finds the item (name <objectName> or
# text <text>); at most ceiling seconds (default 30) until it is there.
where() { # user kind what [ceiling]
  local user=$1 answer="" count
  for _ in $(seq $((${4:-30} * 4))); do
    count=$(grep -c '^at ' "$work/stage-$user.log" || true)
    printf '%s %s\n' "$2" "$3" >&"${stage_in[$user]}"
    for _ in $(seq 50); do
      [ "$(grep -c '^at ' "$work/stage-$user.log" || true)" -gt "$count" ] && break
      sleep 0.02
    done
    answer=$(grep '^at ' "$work/stage-$user.log" | tail -n 1)
    [ "$answer" != "at none" ] && break
    sleep 0.25
  done
  [ "$answer" != "at none" ] || return 1
  read -r _ x y w h <<<"$answer"
}
# Clicks the item once the window holds still; fails the demonstration when
# it never shows.
tap() { # user kind what
  settle "$1"
  where "$@" || {
    shot "$1" "missing-${3//\//-}"
    tail -n 20 "$work/stage-$1.err" >&2
    log "$1: FAILED: no $2 \"$3\" to press"
    exit 1
  }
  # Near its left end, in the window even where a menu runs past its edge.
  press "$1" $((x + (w < 48 ? w / 2 : 24))) $((y + h / 2))
  settle "$1"
}
# Logs whether the text shows (within the ceiling) and saves the window.
expect_text() { # user text shot [ceiling]
  if where "$1" text "$2" "${4:-30}"; then log "$1: shows \"$2\""; else log "$1: FAILED: no \"$2\""; fi
  settle "$1"
  shot "$1" "$3"
}

# The activity status of the account: "Bận" with the server up, read back by
# nio; a change with the server stopped, and the screen opened while it is
# stopped, each give their failure text; "Thử lại" with the server back.
activity_status() { # user
  local user=$1 id=${!1} read_back
  stage_start "$user" $'import Tessaly.Profile\nActivityStatusScreen {}'
  expect_text "$user" "Trạng thái hiện tại" "activity-status"
  tap "$user" name activity-status-busy
  sleep 1
  read_back=$(nio "$user" presence "$id" | tail -n 1)
  log "nio reads $read_back"
  [ "$read_back" = "nio presence online Bận" ] || log "FAILED: nio expected \"nio presence online Bận\""
  shot "$user" "activity-status-busy"
  demo_stop_server
  tap "$user" name activity-status-away
  expect_text "$user" "Không thể cập nhật trạng thái hoạt động. Vui lòng thử lại." "activity-status-save-failed" 20
  stage_stop "$user"
  stage_start "$user" $'import Tessaly.Profile\nActivityStatusScreen {}'
  expect_text "$user" "Không thể tải trạng thái hoạt động. Vui lòng thử lại." "activity-status-load-failed" 20
  demo_serve
  tap "$user" name activityStatusRetry
  expect_text "$user" "Trạng thái hiện tại" "activity-status-retried"
  stage_stop "$user"
}

# A step that needs a screen another change brings; says which and skips it.
needs() { # qml-file step
  [ -e "$1" ] && return 0
  log "WAITS: $2 needs $1"
  return 1
}

# Types the text into the field the stage finds by name, through the
# display's clipboard (xdotool drops the letters outside ASCII).
fill() { # user kind what text
  tap "$1" "$2" "$3"
  key "$1" ctrl+a
  paste_text "$1" "$4"
  settle "$1"
}

# The own profile's edit dialog of the account: the corporate name typed as
# the full name (split while code and department are blank), two phones,
# the company standard chip, "Lưu thông tin"; nio reads the display name.
contact_information() { # user viewer
  local user=$1 id=${!1} name="A - NV1 - Phòng" read_back
  stage_start "$user" "import QtQuick
import Tessaly.Widgets
import Tessaly.Profile
SnackBarHost {
    id: page
    EditProfileDialog {
        id: editor
        userId: \"$id\"
        displayName: \"${user}\"
        host: page
    }
    // Once the stage has put the page in its window, where the dialog's overlay is.
    Timer { running: true; interval: 0; onTriggered: editor.open() }
}"
  expect_text "$user" "Chỉnh sửa thông tin & Tên hiển thị" "edit-profile-opened"
  fill "$user" name fullNameField/input "$name"
  fill "$user" name phoneEditor/valueField "0901234567"
  tap "$user" name phoneEditor/addRowButton
  fill "$user" last phoneEditor/valueField "+84987654321"
  tap "$user" name corporateNameChip
  shot "$user" "edit-profile-filled"
  tap "$user" name editProfileSave
  expect_text "$user" "Đã cập nhật tên hiển thị \"$name\" & hồ sơ cá nhân!" "edit-profile-saved"
  read_back=$(nio "$user" displayname "$id" | tail -n 1)
  log "nio reads $read_back"
  [ "$read_back" = "nio displayname $name" ] || log "FAILED: nio expected \"nio displayname $name\""
  stage_stop "$user"
  if needs "$screens/wall/SocialProfileScreen.qml" "2 (the about tab of the second account)"; then
    about_tab "$2" "$id" "$name"
  fi
}

# The viewer's view of the wall of id, its about tab ("Giới thiệu"): the
# full name and the two numbered phone rows.
about_tab() { # viewer id name
  stage_start "$1" "import Tessaly.Profile
SocialProfileScreen { userId: \"$2\" }"
  tap "$1" text "Giới thiệu"
  expect_text "$1" "Số điện thoại 2" "wall-about-of-$2"
  where "$1" text "A" 5 && log "$1: the about tab names \"A\"" || log "$1: FAILED: no full name \"A\""
  where "$1" text "0901234567" 5 && log "$1: shows 0901234567" || log "$1: FAILED: no 0901234567"
  stage_stop "$1"
}

# Presses the item that opens the system's file dialog and types the path into it.
pick_file() { # user kind what path
  tap "$1" "$2" "$3"
  answer_file_dialog "$1" "file-dialog" "$4"
}

# On the own wall: the avatar from the file dialog, then the cover through
# "Đổi ảnh bìa" and "Tải ảnh lên từ thiết bị"; nio downloads the avatar the
# profile names; the viewer's view of the wall shows both.
avatar_and_cover() { # user viewer
  local user=$1 id=${!1}
  stage_start "$user" $'import Tessaly.Profile\nSocialProfileScreen { userId: "" }'
  # The wall opens scrolled past its header on this stage: back to its top.
  where "$user" top wallList
  settle "$user"
  shot "$user" "own-wall-before-pictures"
  pick_file "$user" name wallChangeAvatar "$fx/avatar.png"
  expect_text "$user" "✅ Đã cập nhật ảnh đại diện Matrix thành công!" "own-wall-avatar-saved" 60
  log "$(nio "$user" avatar "$id" "$fx/avatar.png" | tail -n 1)"
  where "$user" top wallList
  tap "$user" name wallChangeCover
  shot "$user" "own-wall-cover-sheet"
  pick_file "$user" name wallCoverUpload "$fx/cover.jpg"
  expect_text "$user" "✅ Đã cập nhật ảnh bìa thành công!" "own-wall-cover-saved" 60
  stage_stop "$user"
  stage_start "$2" "import Tessaly.Profile
SocialProfileScreen { userId: \"$id\" }"
  where "$2" top wallList
  sleep 5 # the pictures come from the homeserver
  settle "$2"
  shot "$2" "wall-of-$user-seen-by-$2"
  stage_stop "$2"
}

# The viewer on the owner's wall: follow, diary sharing (the viewer's diary
# opens to the owner: nio, as the viewer, reads the members of the viewer's
# friends room), the direct chat (nio reads the viewer's m.direct), block
# (nio reads the viewer's ignore list).
wall_actions() { # viewer owner
  local viewer=$1 owner=${!2} me=${!1}
  stage_start "$viewer" "import Tessaly.Profile
SocialProfileScreen { userId: \"$owner\" }"
  where "$viewer" top wallList
  shot "$viewer" "wall-of-$2-before-actions"
  log "nio before: $(nio "$viewer" friends-members "$me" | tail -n 1)"
  tap "$viewer" name wallFollow
  expect_text "$viewer" "Đang theo dõi" "wall-followed"
  tap "$viewer" name wallOptions
  shot "$viewer" "wall-options-menu"
  tap "$viewer" name friend_sharing
  expect_text "$viewer" "Kết nối chia sẻ Nhật ký" "wall-diary-question"
  tap "$viewer" name wallDiaryDialogConfirm
  sleep 3
  shot "$viewer" "wall-diary-shared"
  log "$viewer: $(grep -ao 'acceptFriendSharing[^🔷]*' "$work/stage-$viewer.err" | tail -n 3 | tr '\n' ' ')"
  log "nio after: $(nio "$viewer" friends-members "$me" | tail -n 1)"
  where "$viewer" top wallList
  tap "$viewer" name wallMessage
  sleep 3
  shot "$viewer" "wall-direct-chat"
  log "$(nio "$viewer" direct-with "$owner" | tail -n 1)"
  where "$viewer" top wallList
  tap "$viewer" name wallMore
  tap "$viewer" name wallMoreBlock
  expect_text "$viewer" "Đã chặn người dùng" "wall-blocked"
  log "$(nio "$viewer" ignored | tail -n 1) (the account $me)"
  stage_stop "$viewer"
}
