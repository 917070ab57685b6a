tessaly_add_test(features_security_devserver_tests
  SOURCES
    # The encryption state holder over the development homeserver.
    security/e2ee_notifier_test.cpp
    ../core/security/session_sandbox.h
    # Incoming verification requests of nio's devices reaching the listener over the devserver.
    security/verification_listener_test.cpp
  LIBS tessaly_features_security tessaly_shared_widgets tessaly_test_homeserver tessaly_test_matrix_clients
       tessaly_test_process tessaly_test_nio_peer
  LABELS integration)
add_dependencies(features_security_devserver_tests devserver)

tessaly_add_test(features_security_tests
  SOURCES
    # The pure rules of the screens and the post-login gate over a scripted host.
    security/security_logic_test.cpp
  LIBS tessaly_features_security tessaly_shared_widgets)

tessaly_add_test(features_security_gui_devserver_tests GUI
  SOURCES
    # The set-up, restore, display and backup screens in the whole app over the devserver.
    security/security_screens_test.cpp
    settings/account_screen_fixture.h
    # The QR verification page in the app over the devserver, against another device of ours.
    security/device_verification_qr_screen_test.cpp
    security/security_screen_fixture.h
    # The device list and the emoji verification page in the app over the
    # devserver, against matrix-nio and another device of ours.
    security/device_verification_emoji_screen_test.cpp
    security/switchable_relay.h
    # The session management screen in the app over the devserver: renaming and
    # the sign-out of other sessions with the password stage.
    security/session_management_screen_test.cpp
  LIBS app tessaly_test_qml tessaly_test_process tessaly_test_nio_peer Qt6::Test Qt6::Network QCoro6::Network
       tessaly_test_homeserver tessaly_test_matrix_clients
  LABELS integration)
add_dependencies(features_security_gui_devserver_tests devserver)

tessaly_add_test(features_security_gui_tests GUI
  SOURCES
    # The encryption widgets alone, with the texts they draw.
    security/security_widgets_view_test.cpp
    # The verification phases, device icons, the QR code, its decoding and the scanner's rules.
    security/verification_widgets_test.cpp
  LIBS app tessaly_platform_matrix_verification tessaly_test_qml Qt6::Test tessaly_features_security
       tessaly_shared_widgets)
