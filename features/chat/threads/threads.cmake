# Threads: the screens over the thread state (thread_state/): the thread
# view with its reply list, root card, pending media and the grouping of its
# replies, the reply composer it shares with the desktop pane's thread, the
# copying of a reply, the thread list, and the summary bar under a thread's
# root in the timeline.
target_sources(tessaly_features_chat PRIVATE
  threads/message_clipboard.cpp threads/message_clipboard.h
  threads/thread_media_attachment.cpp threads/thread_media_attachment.h
  threads/thread_message_group.cpp threads/thread_message_group.h
  threads/thread_pending_media_controller.cpp threads/thread_pending_media_controller.h)
qt_target_qml_sources(tessaly_features_chat QML_FILES
  threads/ThreadListScreen.qml
  threads/ThreadViewScreen.qml
  threads/ThreadReplyComposer.qml
  threads/ThreadListCard.qml
  threads/ThreadReplyBubble.qml
  threads/ThreadRootCard.qml
  threads/ThreadSummaryBar.qml)
target_sources(tessaly_features_chat PRIVATE
  threads/thread_composer_attachment.cpp threads/thread_composer_attachment.h
  threads/thread_list_controller.cpp threads/thread_list_controller.h
  threads/thread_list_rules.cpp threads/thread_list_rules.h
  threads/thread_root_pages.cpp threads/thread_root_pages.h
  threads/thread_rows.cpp threads/thread_rows.h
  threads/thread_summary_bar_controller.cpp threads/thread_summary_bar_controller.h
  threads/thread_view_controller.cpp threads/thread_view_controller.h
  threads/thread_view_media.cpp
  threads/thread_view_send.cpp)
