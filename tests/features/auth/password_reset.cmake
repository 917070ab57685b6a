# tessaly_add_test(...) targets of this flow.
tessaly_add_test(auth_password_reset_tests
  SOURCES auth/password_reset_state_test.cpp auth/password_reset_texts_test.cpp
  LIBS app)

# Against the development homeserver (started per test) and a scripted stub.
tessaly_add_test(auth_password_reset_devserver_tests GUI
  SOURCES
    auth/forgot_password_devserver_test.cpp
    auth/verify_account_devserver_test.cpp
    auth/verify_account_challenge_test.cpp
    auth/reset_devserver.cpp auth/reset_devserver.h
    auth/reset_session_fixture.h
    ../platform/matrix/devserver_process.cpp
  LIBS app tessaly_test_stub_http tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(auth_password_reset_devserver_tests devserver)
target_compile_definitions(auth_password_reset_devserver_tests PRIVATE TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")

tessaly_add_test(auth_password_reset_view_tests GUI
  SOURCES auth/password_reset_view_test.cpp auth/reset_session_fixture.h
  LIBS app tessaly_test_qml tessaly_test_stub_http Qt6::Test)
