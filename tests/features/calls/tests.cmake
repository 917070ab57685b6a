tessaly_add_test(features_calls_gui_tests GUI
  SOURCES
    # The call pages offscreen over a fake channel and media engine, their
    # deadlines on a clock moved by hand, and the presenter of incoming calls.
    calls/call_screens_fixture.h
    ../core/voip/call_fixture.h
    ../core/voip/call_test_support.h
    calls/outgoing_call_screen_view_test.cpp
    calls/incoming_call_screen_view_test.cpp
    calls/active_call_screen_view_test.cpp
    # The call history page over a written room list, and the demonstration page.
    calls/call_history_screen_view_test.cpp
    calls/call_screen_view_test.cpp
  LIBS app tessaly_features_calls tessaly_test_qml tessaly_test_webrtc Qt6::Test Qt6::Multimedia)

tessaly_add_test(features_calls_devserver_tests
  SOURCES
    # The reminder of a declined call in the account data of the devserver.
    calls/call_reminder_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_features_calls tessaly_test_homeserver tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_calls_devserver_tests devserver)

tessaly_add_test(features_calls_gui_devserver_tests GUI
  SOURCES
    # The call history page in the whole app over the devserver.
    calls/call_history_screen_devserver_test.cpp
    settings/account_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_process tessaly_test_homeserver tessaly_test_matrix_clients Qt6::Test
       Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(features_calls_gui_devserver_tests devserver)
