tessaly_add_test(auth_login_tests
  SOURCES auth/login_homeserver_test.cpp
  LIBS app)

tessaly_add_test(auth_login_view_tests GUI
  SOURCES
    auth/login_screen_view_test.cpp
    auth/login_view_fixture.h
    auth/registration_view_fixture.h
    auth/well_known_server.h
  LIBS app tessaly_test_qml Qt6::Test Qt6::Network)

# The screen end to end against the development homeserver, started per test.
tessaly_add_test(auth_login_devserver_tests GUI
  SOURCES
    auth/login_devserver_test.cpp
    auth/login_view_fixture.h
    auth/registration_view_fixture.h
    ../platform/matrix/devserver_process.cpp
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(auth_login_devserver_tests devserver)
target_compile_definitions(auth_login_devserver_tests PRIVATE TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")
