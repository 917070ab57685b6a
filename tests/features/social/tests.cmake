# Tests of the social screens.

# The feed screen, its stories and strips, and the saved posts, offscreen over
# feed states the test writes.
tessaly_add_test(features_social_feed_screen_gui_tests GUI
  SOURCES
    social/badge_paint_order.h
    social/feed_scene_fixture.h
    social/feed_screen_view_test.cpp
    social/saved_posts_view_test.cpp
    social/story_viewer_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)
tessaly_add_test(features_social_feed_screen_tests
  SOURCES
    # The stories' kinds, gradients and author groups.
    social/story_visuals_test.cpp
    # The post list's rows across new orders.
    social/feed_post_list_model_test.cpp
  LIBS tessaly_features_social Qt6::Test)

tessaly_add_test(features_social_sheets_gui_tests GUI
  SOURCES
    # The feed's sheets offscreen on a stand-in feed screen, over a gateway
    # whose calls the test answers by hand.
    social/fake_feed_sheets_gateway.h
    social/feed_sheets_fixture.h
    social/feed_directory_sheet_view_test.cpp
    social/create_social_page_sheet_view_test.cpp
    social/story_studio_sheet_view_test.cpp
    social/feed_sheets_languages_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_sheets_gui_devserver_tests GUI
  SOURCES
    # The sheets over our account on the devserver, read back by matrix-nio, with a
    # matrix-nio colleague whose page the directory discovers.
    social/feed_sheets_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
    ../core/social/social_devserver_fixture.h
    ../core/social/social_peer_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_sheets_gui_devserver_tests devserver)
target_compile_definitions(features_social_sheets_gui_devserver_tests PRIVATE
  TESSALY_SOCIAL_PEER_PATH="${CMAKE_SOURCE_DIR}/tests/core/social/social_peer.py")

tessaly_add_test(features_social_sheets_media_tests GUI
  SOURCES
    # The length of real video files, made by GStreamer's tools, as the studio reads it.
    social/story_video_length_test.cpp
  LIBS tessaly_features_social tessaly_test_process Qt6::Test)

tessaly_add_test(features_social_group_wall_gui_tests GUI
  SOURCES
    # The group and page wall offscreen over a room the test describes: its
    # buttons and labels by mode and power level, its sheets and what they ask.
    social/group_wall_fixture.h
    social/group_wall_screen_view_test.cpp
    social/group_wall_sheets_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_group_wall_devserver_tests GUI
  SOURCES
    # The wall's sheets over the devserver: roles a matrix-nio colleague
    # reads, settings saved or refused, invitations in clear and encrypted groups.
    social/group_wall_devserver_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer
       tessaly_test_process tessaly_test_matrix_clients Qt6::Test
  LABELS integration)
target_compile_definitions(features_social_group_wall_devserver_tests PRIVATE
  TESSALY_SOCIAL_PEER_PATH="${CMAKE_SOURCE_DIR}/tests/core/social/social_peer.py")
add_dependencies(features_social_group_wall_devserver_tests devserver)
include(social/post_card.cmake)
include(social/composer_pickers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/post_comments.cmake)
include(social/comments_sheet_tests.cmake)
include(social/post_video.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/post_composers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/post_composer.cmake)
include(social/post_detail_tests.cmake)
include(social/post_share.cmake)
include(social/post_pages.cmake)
include(social/post_editor.cmake)
include(social/post_attachments.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ai_post_writer.cmake)
