tessaly_add_test(auth_registration_tests
  SOURCES auth/registration_flow_policy_test.cpp
  LIBS app)

tessaly_add_test(auth_registration_view_tests GUI
  SOURCES
    auth/register_screen_view_test.cpp
    auth/matrix_login_screen_view_test.cpp
    auth/registration_view_fixture.h
  LIBS app tessaly_test_qml tessaly_test_stub_http Qt6::Test)

# The screens end to end against the development homeserver, started per test.
tessaly_add_test(auth_registration_devserver_tests GUI
  SOURCES
    auth/registration_devserver_test.cpp
    auth/registration_view_fixture.h
    ../platform/matrix/devserver_process.cpp
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(auth_registration_devserver_tests devserver)
target_compile_definitions(auth_registration_devserver_tests PRIVATE TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")
