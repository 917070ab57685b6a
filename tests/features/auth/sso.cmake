# tessaly_add_test(...) targets of this flow.
tessaly_add_test(features_auth_sso_loopback_tests
  SOURCES
    auth/desktop_sso_loopback_test.cpp
    auth/loopback_http_listener_test.cpp
    auth/loopback_probe.cpp auth/loopback_probe.h
  LIBS app QCoro6::Network)

tessaly_add_test(features_auth_sso_controller_tests
  SOURCES
    auth/desktop_sso_controller_test.cpp
    auth/sso_callback_controller_test.cpp
    auth/loopback_probe.cpp auth/loopback_probe.h
  LIBS app QCoro6::Network)

# The screens under the offscreen platform, end to end against the development homeserver.
tessaly_add_test(features_auth_sso_view_tests GUI
  SOURCES
    auth/desktop_sso_screen_view_test.cpp
    auth/sso_callback_screen_view_test.cpp
    auth/qr_login_screen_view_test.cpp
    auth/registration_view_fixture.h
    auth/sso_view_fixture.h
    auth/loopback_probe.cpp auth/loopback_probe.h
    auth/sso_browser.cpp auth/sso_browser.h
    ../platform/matrix/devserver_process.cpp
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test QCoro6::Network
  LABELS integration)
add_dependencies(features_auth_sso_view_tests devserver)
target_compile_definitions(features_auth_sso_view_tests PRIVATE TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")
