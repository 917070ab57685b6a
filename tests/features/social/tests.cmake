# Tests of the social screens.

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
    ../core/matrix/social/social_devserver_fixture.h
    ../core/matrix/social/social_peer_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_sheets_gui_devserver_tests devserver)
target_compile_definitions(features_social_sheets_gui_devserver_tests PRIVATE
  TESSALY_SOCIAL_PEER_PATH="${CMAKE_SOURCE_DIR}/tests/core/matrix/social/social_peer.py")

tessaly_add_test(features_social_sheets_media_tests GUI
  SOURCES
    # The length of real video files, made by GStreamer's tools, as the studio reads it.
    social/story_video_length_test.cpp
  LIBS tessaly_features_social tessaly_test_process Qt6::Test)
