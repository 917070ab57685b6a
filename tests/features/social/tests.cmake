# Tests of the social screens.

# The feed screen, its stories and strips, and the saved posts, offscreen over
# feed states the test writes.
tessaly_add_test(features_social_feed_screen_gui_tests GUI
  SOURCES
    social/feed_scene_fixture.h
    social/feed_screen_view_test.cpp
    social/saved_posts_view_test.cpp
    social/story_viewer_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)
tessaly_add_test(features_social_feed_screen_tests
  SOURCES
    # The stories' kinds, gradients and author groups.
    social/story_visuals_test.cpp
  LIBS tessaly_features_social Qt6::Test)
