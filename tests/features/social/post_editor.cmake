# The post editor offscreen, as the route's page and as the card's dialog,
# over a feed whose backend the test answers.
tessaly_add_test(features_social_post_editor_gui_tests GUI
  SOURCES
    social/edit_post_fixture.h
    social/edit_post_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_post_editor_devserver_tests GUI
  SOURCES
    # The editor's page over our session on the devserver: new media and files
    # uploaded one after another under their names, held and released by the
    # test, and an upload the server refuses.
    social/edit_post_devserver_test.cpp
    social/edit_post_fixture.h
    ../core/social/social_devserver_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_matrix_clients
       tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_editor_devserver_tests devserver)
