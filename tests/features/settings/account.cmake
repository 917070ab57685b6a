# tessaly_add_test(...) targets of this flow.
tessaly_add_test(settings_account_logic_tests
  SOURCES
    settings/change_password_policy_test.cpp
    settings/account_request_helpers_test.cpp
  LIBS app)

tessaly_add_test(settings_account_screen_tests GUI
  SOURCES
    settings/change_password_screen_test.cpp
    settings/delete_account_screen_test.cpp
    settings/account_screen_fixture.h
    ../platform/matrix/devserver_process.cpp
  LIBS app tessaly_test_qml tessaly_test_process Qt6::Test Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(settings_account_screen_tests devserver)
target_compile_definitions(settings_account_screen_tests PRIVATE TESSALY_DEVSERVER_PATH="$<TARGET_FILE:devserver>")

tessaly_add_test(settings_account_devserver_tests
  SOURCES
    settings/account_routes_test.cpp
    ../devserver/devserver_fixture.cpp
    ../devserver/http_client.cpp
  LIBS tessaly_test_process Qt6::Network nlohmann_json::nlohmann_json
  LABELS devserver)
add_dependencies(settings_account_devserver_tests devserver)
target_compile_definitions(settings_account_devserver_tests PRIVATE TESSALY_DEVSERVER_BINARY="$<TARGET_FILE:devserver>")
