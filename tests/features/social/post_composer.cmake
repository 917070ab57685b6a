# The post composer offscreen over a feed whose backend the test answers and
# gateways the test writes: its draft on a hand-moved clock, the close guard,
# mentions, tags, the submit rule and the submission.
tessaly_add_test(features_social_post_composer_gui_tests GUI
  SOURCES
    social/post_composer_fixture.h
    social/create_post_view_test.cpp
    social/create_post_attachments_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_post_composer_devserver_tests GUI
  SOURCES
    # The composer page over our account on the devserver: the statuses of its uploads, and
    # matrix-nio reading the post back and downloading what it carries.
    social/create_post_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
    ../core/social/social_devserver_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_composer_devserver_tests devserver)
