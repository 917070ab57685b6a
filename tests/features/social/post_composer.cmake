# The post composer offscreen over a feed whose backend the test answers and
# gateways the test writes: its draft on a hand-moved clock, the close guard,
# mentions, tags, the submit rule and the submission.
tessaly_add_test(features_social_post_composer_gui_tests GUI
  SOURCES
    social/post_composer_fixture.h
    social/create_post_view_test.cpp
    social/create_post_attachments_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)
