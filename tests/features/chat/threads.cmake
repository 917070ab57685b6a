# Thread summaries, projections, reply notices, open threads and grouping.
tessaly_add_test(chat_threads_tests
  SOURCES
    chat/thread_messages.h
    chat/thread_projection_test.cpp
    chat/thread_reply_notice_test.cpp
    chat/thread_summary_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The thread providers over the room service on the development homeserver,
# with a stand-in for this device's thread state and with the real one.
tessaly_add_test(chat_threads_devserver_tests
  SOURCES
    chat/device_thread_state_devserver_test.cpp
    chat/thread_peer_fixture.h
    chat/thread_providers_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_chat tessaly_shared_widgets tessaly_test_homeserver tessaly_test_process tessaly_platform_http
  LABELS integration)
add_dependencies(chat_threads_devserver_tests devserver)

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

# The thread screens' rules: merged replies, their rows, times, the thread
# list's rows and empty states, and the summary bar's line.
tessaly_add_test(features_chat_thread_screens_rules_tests
  SOURCES
    chat/thread_screens_rules_test.cpp
    chat/thread_messages.h
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The thread view, list and summary bar on the devserver with a matrix-nio
# peer, and the thread view over it in a shown window.
tessaly_add_test(features_chat_thread_screens_devserver_tests GUI
  SOURCES
    chat/thread_screens_devserver_test.cpp
    chat/nio_peer_fixture.h
    chat/qml_scene_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_thread_screens_devserver_tests devserver)

# The thread list, the thread view and the reply composer of the thread view
# and of the desktop pane in a shown window.
tessaly_add_test(features_chat_thread_screens_view_tests GUI
  SOURCES
    chat/attachment_files.h
    chat/qml_scene_fixture.h
    chat/scripted_file_selector.h
    chat/thread_reply_composer_view_test.cpp
    chat/thread_screens_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)
