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
