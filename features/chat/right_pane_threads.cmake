# The desktop right pane's threads tab (its thread list, open thread and
# reply composer), its pinned tab and its search text, over the room
# service's thread pages and the thread models; the pane's shell in
# features/home shows them.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  widgets/web_right_detail_pane/RightPaneComposer.qml
  widgets/web_right_detail_pane/RightPaneConversation.qml
  widgets/web_right_detail_pane/RightPaneMessageMenu.qml
  widgets/web_right_detail_pane/RightPaneMessageRow.qml
  widgets/web_right_detail_pane/RightPanePinnedTab.qml
  widgets/web_right_detail_pane/RightPaneReactionChips.qml
  widgets/web_right_detail_pane/RightPaneThreadList.qml
  widgets/web_right_detail_pane/RightPaneThreadRow.qml
  widgets/web_right_detail_pane/RightPaneThreadsTab.qml)
target_sources(tessaly_features_chat PRIVATE
  models/message_clipboard.cpp models/message_clipboard.h
  widgets/web_right_detail_pane/pane_pinned_tab.cpp widgets/web_right_detail_pane/pane_pinned_tab.h
  widgets/web_right_detail_pane/pane_room_search.cpp widgets/web_right_detail_pane/pane_room_search.h
  widgets/web_right_detail_pane/pane_thread_composer.cpp widgets/web_right_detail_pane/pane_thread_composer.h
  widgets/web_right_detail_pane/pane_thread_conversation.cpp widgets/web_right_detail_pane/pane_thread_conversation.h
  widgets/web_right_detail_pane/pane_thread_list.cpp widgets/web_right_detail_pane/pane_thread_list.h
  widgets/web_right_detail_pane/pane_thread_send.cpp
  widgets/web_right_detail_pane/pane_thread_texts.cpp widgets/web_right_detail_pane/pane_thread_texts.h
  widgets/web_right_detail_pane/pane_threads.cpp widgets/web_right_detail_pane/pane_threads.h)
target_include_directories(tessaly_features_chat PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/widgets/web_right_detail_pane")
