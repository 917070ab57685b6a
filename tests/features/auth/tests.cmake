tessaly_add_test(features_auth_tests
  SOURCES
    auth/login_homeserver_test.cpp
    # tessaly_add_test(...) targets of this flow.
    auth/desktop_sso_loopback_test.cpp
    auth/loopback_http_listener_test.cpp
    auth/loopback_probe.cpp
    auth/loopback_probe.h
    auth/desktop_sso_controller_test.cpp
    auth/sso_callback_controller_test.cpp
    # tessaly_add_test(...) targets of this flow.
    auth/password_reset_state_test.cpp
    auth/password_reset_texts_test.cpp
    auth/registration_flow_policy_test.cpp
  LIBS app QCoro6::Network)

tessaly_add_test(features_auth_gui_tests GUI
  SOURCES
    auth/login_screen_view_test.cpp
    auth/login_view_fixture.h
    auth/registration_view_fixture.h
    auth/well_known_server.h
    auth/password_reset_view_test.cpp
    auth/reset_session_fixture.h
    auth/register_screen_view_test.cpp
    auth/matrix_login_screen_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test Qt6::Network tessaly_test_stub_http)

tessaly_add_test(features_auth_gui_devserver_tests GUI
  SOURCES
    # The screen end to end against the development homeserver, started per test.
    auth/login_devserver_test.cpp
    auth/login_view_fixture.h
    auth/registration_view_fixture.h
    # The screens under the offscreen platform, end to end against the development homeserver.
    auth/desktop_sso_screen_view_test.cpp
    auth/sso_callback_screen_view_test.cpp
    auth/qr_login_screen_view_test.cpp
    auth/sso_view_fixture.h
    auth/loopback_probe.cpp
    auth/loopback_probe.h
    auth/sso_browser.cpp
    auth/sso_browser.h
    # Against the development homeserver (started per test) and a scripted stub.
    auth/forgot_password_devserver_test.cpp
    auth/verify_account_devserver_test.cpp
    auth/verify_account_challenge_test.cpp
    auth/reset_devserver.cpp
    auth/reset_devserver.h
    auth/reset_session_fixture.h
    # The screens end to end against the development homeserver, started per test.
    auth/registration_devserver_test.cpp
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test QCoro6::Network tessaly_test_stub_http tessaly_test_homeserver
  LABELS integration)
add_dependencies(features_auth_gui_devserver_tests devserver)
