# The session management screen in the app over the devserver: renaming and
# the sign-out of other sessions with the password stage.
tessaly_add_test(security_session_screen_tests GUI
  SOURCES
    security/session_management_screen_test.cpp
    security/security_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
    Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(security_session_screen_tests devserver)
