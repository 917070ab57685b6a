# A post's text, media grid and file rows, and the file utilities.
tessaly_add_test(features_social_post_regions_tests
  SOURCES
    # File kinds, extensions, mime types, sizes, badges, inserted content and
    # file link targets; the tokens of a post's text.
    social/social_file_utils_test.cpp
    social/post_text_tokens_test.cpp
  LIBS tessaly_features_social Qt6::Test)
tessaly_add_test(features_social_post_regions_gui_tests GUI
  SOURCES
    # The regions offscreen over a post the test writes.
    social/feed_scene_fixture.h
    social/post_regions_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)
tessaly_add_test(features_social_post_regions_devserver_tests GUI
  SOURCES
    # File rows over our session on the devserver, saving what the media API gives.
    social/post_file_link_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms
       tessaly_test_matrix_clients Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_regions_devserver_tests devserver)
