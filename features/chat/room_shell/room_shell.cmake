# The room screen: its controller with its parts (composer, scroll, jumps
# with the history search for an older message, thread notice, invitation,
# pending uploads, routes), the timeline rows and their model, the message
# row frame and the invitation banner; what opening a room starts (the direct
# peer's presence among it) and closing it stops, and the desktop frame's
# chat shortcuts for the room shown.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  room_shell/ChatDetailScreen.qml
  room_shell/ChatBackground.qml
  room_shell/DateSeparatorPill.qml
  room_shell/JumpToNewestChip.qml
  room_shell/MessageRow.qml
  room_shell/NoticePill.qml
  room_shell/StrangerSafetyBanner.qml
  room_shell/ThreadReplyPill.qml
  room_shell/TimelineHistoryRow.qml
  room_shell/TimelineView.qml)
target_sources(tessaly_features_chat PRIVATE
  room_shell/chat_detail_controller.cpp room_shell/chat_detail_controller.h
  room_shell/pending_upload_rows.cpp room_shell/pending_upload_rows.h
  room_shell/room_composer_state.cpp room_shell/room_composer_state.h
  room_shell/room_invitation.cpp room_shell/room_invitation.h
  room_shell/room_routes.cpp room_shell/room_routes.h
  room_shell/room_thread_notice.cpp room_shell/room_thread_notice.h
  room_shell/message_history_locator.cpp room_shell/message_history_locator.h
  room_shell/timeline_jumps.cpp room_shell/timeline_jumps.h
  room_shell/timeline_scroll.cpp room_shell/timeline_scroll.h
  room_shell/message_row_frame.cpp room_shell/message_row_frame.h
  room_shell/stranger_banner_texts.cpp room_shell/stranger_banner_texts.h
  room_shell/timeline_list_model.cpp room_shell/timeline_list_model.h
  room_shell/timeline_list_rows.cpp room_shell/timeline_list_rows.h
  room_shell/timeline_rows.cpp room_shell/timeline_rows.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_core_notifications tessaly_core_l10n)
# Which messages become rows: those not hidden, the personal cloud room's filter.
target_sources(tessaly_features_chat PRIVATE
  room_shell/room_timeline_visibility.cpp room_shell/room_timeline_visibility.h)
target_sources(tessaly_features_chat PRIVATE
  room_shell/chat_room_opening.cpp room_shell/chat_room_opening.h
  room_shell/direct_peer_presence_on_open.cpp room_shell/direct_peer_presence_on_open.h
  room_shell/chat_room_shortcuts.cpp room_shell/chat_room_shortcuts.h)
