# The event and survey pages offscreen over a feed whose backend the test
# answers: their bodies and records, texts, date rules, option rows and spinner.
tessaly_add_test(features_social_post_composers_gui_tests GUI
  SOURCES
    social/post_composers_fixture.h
    social/event_composer_view_test.cpp
    social/survey_composer_view_test.cpp
    social/post_composers_languages_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_post_composers_devserver_tests GUI
  SOURCES
    # The pages over our account on the devserver: matrix-nio reads the posts and their
    # records back, and a second account of ours answers them on the post cards.
    social/post_composers_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
    ../core/social/social_devserver_fixture.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_post_composers_devserver_tests devserver)
