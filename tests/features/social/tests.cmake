# Tests of the social screens.

tessaly_add_test(features_social_feed_screen_tests
  SOURCES
    # The stories' kinds, gradients and author groups.
    social/story_visuals_test.cpp
  LIBS tessaly_features_social Qt6::Test)
