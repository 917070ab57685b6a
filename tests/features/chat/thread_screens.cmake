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

# The thread list, the thread view and its composer in a shown window.
tessaly_add_test(features_chat_thread_screens_view_tests GUI
  SOURCES
    chat/attachment_files.h
    chat/qml_scene_fixture.h
    chat/scripted_file_selector.h
    chat/thread_screens_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)
