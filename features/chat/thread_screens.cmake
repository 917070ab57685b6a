# Threads: the thread view with its reply list, root card and composer, the
# thread list, and the summary bar under a thread's root in the timeline,
# over the room service's thread pages and the thread models.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/ThreadListScreen.qml
  screens/ThreadViewScreen.qml
  widgets/ThreadComposer.qml
  widgets/ThreadListCard.qml
  widgets/ThreadReplyBubble.qml
  widgets/ThreadRootCard.qml
  widgets/ThreadSummaryBar.qml)
target_sources(tessaly_features_chat PRIVATE
  widgets/thread_composer_attachment.cpp widgets/thread_composer_attachment.h
  widgets/thread_list_controller.cpp widgets/thread_list_controller.h
  widgets/thread_list_rules.cpp widgets/thread_list_rules.h
  widgets/thread_root_pages.cpp widgets/thread_root_pages.h
  widgets/thread_rows.cpp widgets/thread_rows.h
  widgets/thread_summary_bar_controller.cpp widgets/thread_summary_bar_controller.h
  widgets/thread_view_controller.cpp widgets/thread_view_controller.h
  widgets/thread_view_media.cpp
  widgets/thread_view_send.cpp)
