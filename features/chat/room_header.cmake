# The room screen's header and what it opens: the room information sheet
# with its member section, the calls (group meetings, call history), the
# pinned banner and the quote texts.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/GroupCallDialog.qml
  screens/PinnedMessagesBanner.qml
  screens/RoomCallHistorySheet.qml
  screens/RoomConfirmDialog.qml
  screens/RoomHeader.qml
  screens/RoomHeaderButton.qml
  screens/RoomInfoAction.qml
  screens/RoomInfoRow.qml
  screens/RoomInfoSheet.qml
  screens/RoomMemberLoadRow.qml
  screens/RoomMemberRow.qml
  screens/RoomMemberSection.qml)
target_sources(tessaly_features_chat PRIVATE
  screens/pinned_banner_controller.cpp screens/pinned_banner_controller.h
  screens/quote_texts.cpp screens/quote_texts.h
  screens/room_avatar_url.cpp screens/room_avatar_url.h
  screens/room_call_rules.cpp screens/room_call_rules.h
  screens/room_calls_controller.cpp screens/room_calls_controller.h
  screens/room_header_controller.cpp screens/room_header_controller.h
  screens/room_scoped_controller.cpp screens/room_scoped_controller.h
  screens/room_info_sheet_controller.cpp screens/room_info_sheet_controller.h
  screens/room_member_entries.cpp screens/room_member_entries.h
  screens/room_member_rules.cpp screens/room_member_rules.h
  screens/room_member_section_controller.cpp screens/room_member_section_controller.h
  screens/timeline_follower.cpp screens/timeline_follower.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_core_voip)
