# The post composer's builders and pickers offscreen over a gateway the test
# answers by hand: the stored poll, event and feeling, the post targets and
# the tag page.
tessaly_add_test(features_social_composer_pickers_gui_tests GUI
  SOURCES
    social/fake_composer_picker_gateway.h
    social/composer_pickers_fixture.h
    social/composer_builders_view_test.cpp
    social/post_target_picker_view_test.cpp
    social/tag_users_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)
