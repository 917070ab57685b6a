# The post editor offscreen, as the route's page and as the card's dialog,
# over a feed whose backend the test answers.
tessaly_add_test(features_social_post_editor_gui_tests GUI
  SOURCES
    social/edit_post_fixture.h
    social/edit_post_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)
