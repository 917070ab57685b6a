# The feed's film player and the media viewer of a post.
tessaly_add_test(features_social_post_video_tests
  SOURCES
    # The position's clock text and which addresses are fetched or read.
    social/social_video_rules_test.cpp
  LIBS tessaly_features_social Qt6::Test)

tessaly_add_test(features_social_post_video_gui_tests GUI
  SOURCES
    # The viewer over feed states the test writes, the stories' film and the
    # player over the user's own file.
    social/post_media_viewer_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)
target_compile_definitions(features_social_post_video_gui_tests PRIVATE
  TESSALY_VIDEO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/support/media/clip.webm")

tessaly_add_test(features_social_post_video_devserver_tests GUI
  SOURCES
    # Homeserver films fetched over the devserver into playback copies and
    # played into the null audio sink; a peer's addresses never fetched; the
    # viewer over a post of the feed holder with the homeserver's media.
    social/social_video_devserver_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms
       tessaly_core_media tessaly_core_feed tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_video_devserver_tests devserver)
target_compile_definitions(features_social_post_video_devserver_tests PRIVATE
  TESSALY_VIDEO_FIXTURE="${PROJECT_SOURCE_DIR}/tests/support/media/clip.webm")
