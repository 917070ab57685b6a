# Thread read markers, threaded receipts and the thread's pending media.
tessaly_add_test(chat_thread_read_tests
  SOURCES
    chat/fake_thread_summaries.h
    chat/thread_read_markers_test.cpp
    chat/thread_pending_media_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The marking with the signed-in room service against the development homeserver.
tessaly_add_test(chat_thread_read_devserver_tests
  SOURCES
    chat/fake_thread_summaries.h
    chat/thread_read_devserver_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_process
  LABELS integration)
add_dependencies(chat_thread_read_devserver_tests devserver)
