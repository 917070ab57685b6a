# The room screen: its controller, the timeline rows and their model, the
# message row frame and the invitation banner.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/ChatDetailScreen.qml
  screens/ChatBackground.qml
  screens/DateSeparatorPill.qml
  screens/JumpToNewestChip.qml
  screens/MessageRow.qml
  screens/NoticePill.qml
  screens/StrangerSafetyBanner.qml
  screens/ThreadReplyPill.qml
  screens/TimelineHistoryRow.qml
  screens/TimelineView.qml)
target_sources(tessaly_features_chat PRIVATE
  screens/chat_detail_controller.cpp screens/chat_detail_controller.h
  screens/message_row_frame.cpp screens/message_row_frame.h
  screens/stranger_banner_texts.cpp screens/stranger_banner_texts.h
  screens/timeline_list_model.cpp screens/timeline_list_model.h
  screens/timeline_list_rows.cpp screens/timeline_list_rows.h
  screens/timeline_rows.cpp screens/timeline_rows.h)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_core_notifications tessaly_core_l10n)
# The room screen's hidden messages and the personal cloud room's filter.
target_sources(tessaly_features_chat PRIVATE
  models/hidden_message_store.cpp models/hidden_message_store.h
  screens/room_timeline_visibility.cpp screens/room_timeline_visibility.h)
