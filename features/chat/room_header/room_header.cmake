# The room screen's header and what it opens: the room information sheet
# with its member section, the calls (group meetings, call history), the
# pinned banner with the room's pinned messages, which the pinned messages
# screen of the room tools lists too, and the quote texts.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  room_header/CallHistoryPanel.qml
  room_header/GroupCallDialog.qml
  room_header/PinnedMessagesBanner.qml
  room_header/RoomCallHistorySheet.qml
  room_header/RoomConfirmDialog.qml
  room_header/RoomHeader.qml
  room_header/RoomHeaderButton.qml
  room_header/RoomInfoAction.qml
  room_header/RoomInfoRow.qml
  room_header/RoomInfoSheet.qml
  room_header/RoomMemberLine.qml
  room_header/RoomMemberLoadRow.qml
  room_header/RoomMemberRow.qml
  room_header/RoomMemberSection.qml)
target_sources(tessaly_features_chat PRIVATE
  room_header/pinned_banner_controller.cpp room_header/pinned_banner_controller.h
  room_header/pinned_messages.cpp room_header/pinned_messages.h
  room_header/quote_texts.cpp room_header/quote_texts.h
  room_header/room_avatar_url.cpp room_header/room_avatar_url.h
  room_header/room_call_rules.cpp room_header/room_call_rules.h
  room_header/room_calls_controller.cpp room_header/room_calls_controller.h
  room_header/room_header_controller.cpp room_header/room_header_controller.h
  room_header/room_scoped_controller.cpp room_header/room_scoped_controller.h
  room_header/room_info_sheet_controller.cpp room_header/room_info_sheet_controller.h
  room_header/room_member_entries.cpp room_header/room_member_entries.h
  room_header/room_member_list_model.cpp room_header/room_member_list_model.h
  room_header/room_member_rules.cpp room_header/room_member_rules.h
  room_header/room_member_section_controller.cpp room_header/room_member_section_controller.h
  room_header/timeline_follower.cpp room_header/timeline_follower.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_core_voip)
