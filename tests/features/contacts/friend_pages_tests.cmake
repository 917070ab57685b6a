tessaly_add_test(features_contacts_friends_gui_tests GUI
  SOURCES
    # The friends pages offscreen without a session: the add-friend search on
    # a search the test answers, the own QR card, the block list's failure.
    contacts/friends_scene_fixture.h
    contacts/add_friend_screen_view_test.cpp
    contacts/block_list_screen_view_test.cpp
    contacts/friend_greeting_test.cpp
    # The friend list and the requests over a repository the test fills.
    contacts/fake_friends_repository.h
    contacts/friend_list_screen_view_test.cpp
    contacts/friend_requests_screen_view_test.cpp
  LIBS app tessaly_features_contacts tessaly_test_qml Qt6::Test)

tessaly_add_test(features_contacts_friends_devserver_tests GUI
  SOURCES
    # The friends pages in the whole app over the devserver, with matrix-nio
    # as the other user.
    contacts/friends_devserver_fixture.h
    contacts/add_friend_devserver_test.cpp
    contacts/block_list_devserver_test.cpp
    contacts/friend_requests_devserver_test.cpp
    settings/account_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_process tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_nio_peer Qt6::Test
       Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(features_contacts_friends_devserver_tests devserver)
