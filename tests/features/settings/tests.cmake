tessaly_add_test(features_settings_tests
  SOURCES
    # tessaly_add_test(...) targets of this flow.
    settings/change_password_policy_test.cpp
    settings/account_request_helpers_test.cpp
    # tessaly_add_test(...) targets of the onboarding screen.
    settings/onboarding_slides_test.cpp
    settings/media_upload_mode_test.cpp
    settings/translation_config_test.cpp
    settings/debug_log_filter_test.cpp
  LIBS app)

tessaly_add_test(features_settings_gui_devserver_tests GUI
  SOURCES
    settings/change_password_screen_test.cpp
    settings/delete_account_screen_test.cpp
    settings/settings_pages_screen_test.cpp
    settings/account_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test Qt6::Network QCoro6::Network tessaly_test_homeserver tessaly_test_stub_http
  LABELS integration)
add_dependencies(features_settings_gui_devserver_tests devserver)

tessaly_add_test(features_settings_devserver_tests
  SOURCES
    settings/account_routes_test.cpp
    ../devserver/devserver_fixture.cpp
    ../devserver/http_client.cpp
  LIBS tessaly_test_process Qt6::Network nlohmann_json::nlohmann_json
  LABELS devserver)
add_dependencies(features_settings_devserver_tests devserver)
target_compile_definitions(features_settings_devserver_tests PRIVATE
  TESSALY_DEVSERVER_BINARY="$<TARGET_FILE:devserver>")

tessaly_add_test(features_settings_gui_tests GUI
  SOURCES
    settings/onboarding_screen_test.cpp
    # The appearance page, the theme store and the language page over the real holders.
    settings/appearance_scene.h
    settings/appearance_screen_view_test.cpp
    settings/language_screen_view_test.cpp
    settings/theme_store_view_test.cpp
    # The data and consents page over given face tagging states.
    settings/data_consents_view_test.cpp
    auth/login_view_fixture.h
    auth/registration_view_fixture.h
  LIBS app tessaly_test_qml Qt6::Test Qt6::Network tessaly_features_settings tessaly_core_face)

tessaly_add_test(features_settings_pages_gui_devserver_tests GUI
  SOURCES
    settings/notification_settings_screen_test.cpp
    settings/privacy_pages_screen_test.cpp
    settings/social_privacy_screen_test.cpp
    settings/settings_page_fixture.h
    settings/account_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test Qt6::Network Qt6::DBus QCoro6::Network tessaly_test_homeserver
  LABELS integration)
add_dependencies(features_settings_pages_gui_devserver_tests devserver)
# The system notification test talks to python3-dbusmock's notification server.
target_compile_definitions(features_settings_pages_gui_devserver_tests PRIVATE
  TESSALY_NOTIFICATION_SERVER_PATH="${CMAKE_SOURCE_DIR}/tests/core/rooms/alerts/notification_server.py")

tessaly_add_test(features_settings_hub_tests
  SOURCES
    settings/own_account_identity_test.cpp
    settings/settings_hub_texts_test.cpp
  LIBS app)

tessaly_add_test(features_settings_hub_gui_devserver_tests GUI
  SOURCES
    settings/settings_hub_screen_test.cpp
    settings/small_settings_pages_test.cpp
    settings/account_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test Qt6::Network QCoro6::Network tessaly_test_homeserver
  LABELS integration)
add_dependencies(features_settings_hub_gui_devserver_tests devserver)
