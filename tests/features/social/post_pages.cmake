# A post's own pages offscreen over feed states the test writes: the comments
# page with its toggles, sort, loops and composer, the likes, the report and
# the delete confirmation with its answer through the route.
tessaly_add_test(features_social_post_pages_gui_tests GUI
  SOURCES
    social/comment_people_fixture.h
    social/post_pages_fixture.h
    social/post_comments_page_view_test.cpp
    social/post_likes_view_test.cpp
    social/post_report_view_test.cpp
    social/post_delete_view_test.cpp
    # The pages as the app's routes open them.
    social/post_pages_routes_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_post_pages_devserver_tests GUI
  SOURCES
    # A report filed over the devserver and read back by matrix-nio signed in to
    # the reporter's account on another device, and one refused while the
    # server cannot be reached.
    social/report_post_devserver_test.cpp
    ../core/social/social_devserver_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_pages_devserver_tests devserver)
