# The desktop pane's threads, pinned and search tabs: their texts, rows and
# menu placement, the composer's keys and send, and the tabs in a window and
# on the devserver with a matrix-nio peer.
tessaly_add_test(features_chat_right_pane_threads_rules_tests
  SOURCES
    chat/right_pane_threads_rules_test.cpp
    chat/thread_messages.h
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The reply composer's keys, quote, picked picture and guards, signed out.
tessaly_add_test(features_chat_right_pane_composer_tests
  SOURCES
    chat/right_pane_composer_test.cpp
    chat/thread_messages.h
  LIBS tessaly_features_chat tessaly_shared_widgets Qt6::Test)

# The three tabs in a shown window on the devserver, with a matrix-nio peer.
tessaly_add_test(features_chat_right_pane_threads_devserver_tests GUI
  SOURCES
    chat/right_pane_threads_devserver_test.cpp
    chat/nio_peer_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_right_pane_threads_devserver_tests devserver)
