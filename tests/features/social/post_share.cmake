# Sharing a post and choosing a post's visibility.

tessaly_add_test(features_social_share_post_tests
  SOURCES
    # The wall post, the room message and the announcement a share writes.
    social/share_post_texts_test.cpp
  LIBS tessaly_features_social)

tessaly_add_test(features_social_share_post_gui_tests GUI
  SOURCES
    # The share sheet over a card, a feed state and rooms the test writes, and
    # the privacy page answering its route.
    social/share_sheet_driver.h
    social/share_post_sheet_view_test.cpp
    social/post_privacy_view_test.cpp
  LIBS app tessaly_features_social tessaly_test_qml Qt6::Test)

tessaly_add_test(features_social_share_post_devserver_tests GUI
  SOURCES
    # The sheet over our session on the devserver: the message a matrix-nio colleague
    # reads in a clear and an encrypted wall, and a send the colleague's power levels refuse.
    social/share_sheet_driver.h
    social/share_post_devserver_test.cpp
    ../core/social/social_reaction_room.h
  LIBS app tessaly_features_social tessaly_test_qml tessaly_test_homeserver tessaly_core_rooms tessaly_test_process
       tessaly_test_matrix_clients tessaly_test_nio_peer tessaly_core_providers Qt6::Test
  LABELS integration)
add_dependencies(features_social_share_post_devserver_tests devserver)
