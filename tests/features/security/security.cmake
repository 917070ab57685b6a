# The encryption state holder over the development homeserver.
tessaly_add_test(security_state_tests
  SOURCES security/e2ee_notifier_test.cpp ../core/security/session_sandbox.h
  LIBS tessaly_features_security tessaly_shared_widgets tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process
  LABELS integration)
add_dependencies(security_state_tests devserver)

# The pure rules of the screens and the post-login gate over a scripted host.
tessaly_add_test(security_logic_tests
  SOURCES security/security_logic_test.cpp
  LIBS tessaly_features_security tessaly_shared_widgets)

# Incoming verification requests of nio's devices reaching the listener over the devserver.
tessaly_add_test(security_listener_tests
  SOURCES security/verification_listener_test.cpp ../core/security/session_sandbox.h
  LIBS tessaly_features_security tessaly_shared_widgets tessaly_test_homeserver tessaly_test_nio_peer
       tessaly_test_process
  LABELS integration)
add_dependencies(security_listener_tests devserver)

# The set-up, restore, display and backup screens in the whole app over the devserver.
tessaly_add_test(security_screen_tests GUI
  SOURCES
    security/security_screens_test.cpp
    settings/account_screen_fixture.h
    ../platform/matrix/devserver_process.cpp
  LIBS app tessaly_test_qml tessaly_test_process tessaly_test_nio_peer Qt6::Test Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(security_screen_tests devserver)
target_compile_definitions(security_screen_tests PRIVATE TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")

# The encryption widgets alone, with the texts they draw.
tessaly_add_test(security_widget_view_tests GUI
  SOURCES security/security_widgets_view_test.cpp
  LIBS app tessaly_platform_matrix_verification tessaly_test_qml Qt6::Test)
