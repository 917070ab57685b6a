# The right detail pane beside the frame's room: its shell with the tabs'
# headers, the room info tab with the members and the room's administration.
qt_target_qml_sources(tessaly_features_home QML_FILES
  right_pane/DirectPeerContactCard.qml
  right_pane/RightPaneSearchTab.qml
  right_pane/RightPaneTabHeader.qml
  right_pane/RightPaneThreadsHeader.qml
  right_pane/RoomAdminBox.qml
  right_pane/RoomInfoIdentity.qml
  right_pane/RoomInfoMembers.qml
  right_pane/RoomInfoTab.qml
  right_pane/RoomNotificationDialog.qml
  right_pane/RoomTextEditDialog.qml
  right_pane/WebMemberTileItem.qml
  right_pane/WebRightDetailPane.qml)
target_sources(tessaly_features_home PRIVATE
  right_pane/member_list_rules.cpp right_pane/member_list_rules.h
  right_pane/member_presence.cpp right_pane/member_presence.h
  right_pane/pane_room.cpp right_pane/pane_room.h
  right_pane/peer_contact_card_controller.cpp right_pane/peer_contact_card_controller.h
  right_pane/right_pane_members.cpp right_pane/right_pane_members.h
  right_pane/right_pane_room_info.cpp right_pane/right_pane_room_info.h
  right_pane/room_administration.cpp right_pane/room_administration.h
  right_pane/room_web_link.cpp right_pane/room_web_link.h
  right_pane/web_right_detail_pane_controller.cpp right_pane/web_right_detail_pane_controller.h)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_home PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/right_pane")
