# The comments sheet and its comment composer.

tessaly_add_test(features_social_comment_composer_tests
  SOURCES
    # Where a mention is typed, what choosing one or an emoji makes of the
    # text, the key that sends and the name a picture is uploaded under.
    social/comment_composer_rules_test.cpp
  LIBS tessaly_features_social)

tessaly_add_test(features_social_comments_sheet_gui_tests GUI
  SOURCES
    # The sheet offscreen over a feed whose backend the test answers.
    social/comments_sheet_fixture.h
    social/comments_sheet_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_comments_sheet_devserver_tests GUI
  SOURCES
    # The sheet over our session on the devserver: comments with a mention and
    # a picture read by a matrix-nio colleague in clear and encrypted walls,
    # an upload or a comment cut off and a picture over the server's limit.
    social/comments_sheet_devserver_test.cpp
    ../core/social/social_devserver_fixture.h
    ../core/social/social_reaction_room.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_comments_sheet_devserver_tests devserver)
