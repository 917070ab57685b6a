# tessaly_add_test(...) targets of the onboarding screen.
tessaly_add_test(settings_onboarding_logic_tests
  SOURCES settings/onboarding_slides_test.cpp
  LIBS app)

tessaly_add_test(settings_onboarding_view_tests GUI
  SOURCES
    settings/onboarding_screen_test.cpp
    auth/login_view_fixture.h
    auth/registration_view_fixture.h
  LIBS app tessaly_test_qml Qt6::Test Qt6::Network)
