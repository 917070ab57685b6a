# The post composer's builders and pickers offscreen over a gateway the test
# answers by hand: the stored poll, event and feeling, the post targets and
# the tag page.
tessaly_add_test(features_social_composer_pickers_gui_tests GUI
  SOURCES
    social/fake_composer_picker_gateway.h
    social/composer_pickers_fixture.h
    social/composer_builders_view_test.cpp
    social/post_target_picker_view_test.cpp
    social/tag_users_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_composer_pickers_devserver_tests GUI
  SOURCES
    # The post target sheet over our account on the devserver, with the
    # pages and power levels a matrix-nio colleague sets.
    social/post_target_picker_devserver_test.cpp
    ../core/social/social_actions_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_composer_pickers_devserver_tests devserver)
target_compile_definitions(features_social_composer_pickers_devserver_tests PRIVATE
  TESSALY_SOCIAL_PEER_PATH="${CMAKE_SOURCE_DIR}/tests/core/social/social_peer.py")
