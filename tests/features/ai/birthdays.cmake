tessaly_add_test(features_ai_birthday_tests GUI
  SOURCES
    # The candidates, the fetches, the banner and card texts and the card's files.
    ai/birthday_rules_test.cpp
    # The card drawing: its size, templates, decorations and text limits.
    ai/birthday_card_test.cpp
  LIBS tessaly_features_ai Qt6::Test)

tessaly_add_test(features_ai_birthday_gui_tests GUI
  SOURCES
    # The birthdays screen, the card screen and the two banners in a window.
    ai/birthday_views_fixture.h
    ai/birthday_views_test.cpp
  LIBS app tessaly_test_qml tessaly_features_ai Qt6::Test)

# The card screen's AI wish and AI card against the stand-in AI provider.
tessaly_add_test(features_ai_birthday_ai_tests GUI
  SOURCES ai/birthday_card_controller_test.cpp
  LIBS tessaly_features_ai tessaly_test_ai_stand_in Qt6::Test)

tessaly_add_test(features_ai_birthday_devserver_tests GUI
  SOURCES
    # The seeded colleagues listed, the banners, and a card sent to a matrix-nio colleague.
    ai/birthday_devserver_test.cpp
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
       tessaly_test_matrix_clients tessaly_features_ai
  LABELS integration)
add_dependencies(features_ai_birthday_devserver_tests devserver)
