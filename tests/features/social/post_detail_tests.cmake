# A post's own screen and its comment composer.

tessaly_add_test(features_social_post_detail_gui_tests GUI
  SOURCES
    # The screen offscreen over a feed whose post resolution the test holds and answers.
    social/post_detail_fixture.h
    social/post_detail_view_test.cpp
    social/post_detail_comments_view_test.cpp
    ../core/rooms/alerts/recorded_alerts.h
  LIBS app tessaly_features_social tessaly_core_rooms tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_post_detail_devserver_tests GUI
  SOURCES
    # The screen over our session on a devserver stopped while it holds an upload
    # back: no comment is published, as matrix-nio reads the room once it is back.
    social/post_detail_devserver_test.cpp
    ../core/social/social_devserver_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_detail_devserver_tests devserver)
