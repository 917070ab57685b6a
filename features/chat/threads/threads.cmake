# Threads: the thread summaries and projections, unread thread counts, reply
# notices, open threads and the grouping of thread replies (models/); the
# thread read markers and receipts, this device's thread state as the thread
# models read it, a thread's pending media and a user's request to mark a
# whole room read (models/); and the screens over them: the thread view with
# its reply list and root card, the reply composer it shares with the desktop
# pane's thread, the thread list, and the summary bar under a thread's root
# in the timeline.
target_sources(tessaly_features_chat PRIVATE
  models/thread_collection.cpp models/thread_collection.h
  models/thread_message_group.cpp models/thread_message_group.h
  models/thread_read_policy.cpp models/thread_read_policy.h
  models/thread_read_receipt.cpp models/thread_read_receipt.h
  models/thread_reply_notice.cpp models/thread_reply_notice.h
  models/thread_state_source.cpp models/thread_state_source.h
  models/thread_summary.cpp models/thread_summary.h
  models/thread_summary_provider.cpp models/thread_summary_provider.h
  models/thread_summary_provider_projections.cpp
  models/thread_summary_provider_summaries.cpp
  models/device_thread_state.cpp models/device_thread_state.h
  models/message_clipboard.cpp models/message_clipboard.h
  models/provided_thread_summaries.cpp models/provided_thread_summaries.h
  models/thread_media_attachment.cpp models/thread_media_attachment.h
  models/thread_opened_memory.cpp models/thread_opened_memory.h
  models/thread_pending_media_controller.cpp models/thread_pending_media_controller.h
  models/thread_read_marker_store.cpp models/thread_read_marker_store.h
  models/room_read_request.cpp models/room_read_request.h
  models/thread_read_marking.cpp models/thread_read_marking.h)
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
