# The post card offscreen over feed states the test writes: its regions, counts,
# reactions, poll and event blocks and options sheet.
tessaly_add_test(features_social_post_card_gui_tests GUI
  SOURCES
    social/post_card_fixture.h
    social/post_card_view_test.cpp
    social/post_card_menu_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_post_card_devserver_tests GUI
  SOURCES
    # The card over our session on the devserver, in a room whose matrix-nio owner
    # raises the levels our reactions need, clear and encrypted.
    social/post_card_devserver_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_card_devserver_tests devserver)
