# The right detail pane beside the frame's room: its shell with the tabs'
# headers, the room info tab with the members and the room's administration.
qt_target_qml_sources(tessaly_features_home QML_FILES
  right_pane/DirectPeerContactCard.qml
  right_pane/RightPaneSearchTab.qml
  right_pane/RightPaneTabHeader.qml
  right_pane/RightPaneThreadsHeader.qml
  right_pane/RoomAdminBox.qml
  right_pane/RoomInfoIdentity.qml
  right_pane/RoomInfoMemberLine.qml
  right_pane/RoomInfoMembers.qml
  right_pane/RoomInfoTab.qml
  right_pane/RoomNotificationDialog.qml
  right_pane/RoomTextEditDialog.qml
  right_pane/WebRightDetailPane.qml)
target_sources(tessaly_features_home PRIVATE
  right_pane/member_list_rules.cpp right_pane/member_list_rules.h
  right_pane/member_presence.cpp right_pane/member_presence.h
  right_pane/pane_member_list_model.cpp right_pane/pane_member_list_model.h
  right_pane/pane_member_roster.cpp right_pane/pane_member_roster.h
  right_pane/pane_room.cpp right_pane/pane_room.h
  right_pane/peer_contact_card_controller.cpp right_pane/peer_contact_card_controller.h
  right_pane/right_pane_members.cpp right_pane/right_pane_members.h
  right_pane/right_pane_room_info.cpp right_pane/right_pane_room_info.h
  right_pane/room_administration.cpp right_pane/room_administration.h
  right_pane/room_web_link.cpp right_pane/room_web_link.h
  right_pane/web_right_detail_pane_controller.cpp right_pane/web_right_detail_pane_controller.h)
# The generated QML type registration names the controllers' headers by file name.
target_include_directories(tessaly_features_home PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/right_pane")
# The desktop right pane's threads tab (its thread list, open thread and
# reply composer), its pinned tab and its search text, over the room
# service's thread pages and the chat's thread models.
qt_target_qml_sources(tessaly_features_home QML_FILES
  right_pane/RightPaneConversation.qml
  right_pane/RightPaneMessageMenu.qml
  right_pane/RightPaneMessageRow.qml
  right_pane/RightPanePinnedTab.qml
  right_pane/RightPaneReactionChips.qml
  right_pane/RightPaneThreadList.qml
  right_pane/RightPaneThreadRow.qml
  right_pane/RightPaneThreadsTab.qml)
target_sources(tessaly_features_home PRIVATE
  right_pane/pane_pinned_tab.cpp right_pane/pane_pinned_tab.h
  right_pane/pane_room_search.cpp right_pane/pane_room_search.h
  right_pane/pane_thread_composer.cpp right_pane/pane_thread_composer.h
  right_pane/pane_thread_conversation.cpp right_pane/pane_thread_conversation.h
  right_pane/pane_thread_list.cpp right_pane/pane_thread_list.h
  right_pane/pane_thread_send.cpp
  right_pane/pane_thread_texts.cpp right_pane/pane_thread_texts.h
  right_pane/pane_threads.cpp right_pane/pane_threads.h)
