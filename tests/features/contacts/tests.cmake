tessaly_add_test(features_contacts_gui_tests GUI
  SOURCES
    # The contacts module offscreen, failing on any QML warning.
    contacts/contacts_module_view_test.cpp
    # The tabs' sort menu, alone and over a tab's stored mode.
    contacts/contact_sort_menu_view_test.cpp
  LIBS app tessaly_features_contacts tessaly_test_qml Qt6::Test)

tessaly_add_test(features_contacts_tests
  SOURCES
    # The orders of the contact and room lists, and the online-first lists
    # that re-sort after presence changes on a scheduler fired by hand.
    contacts/contact_list_order_test.cpp
    contacts/contact_list_provider_test.cpp
    contacts/contact_test_rows.h
    contacts/manual_contact_scheduler.h
    # The tabs' sort modes, their storage on the device and their holders.
    contacts/contact_sort_mode_test.cpp
    contacts/contact_sort_storage_fake.h
    # The directory search over a gateway answered by hand, its failure
    # classes and the parsing of its answers.
    contacts/matrix_directory_search_test.cpp
    # The readable names of friends and requests.
    contacts/friend_names_test.cpp
    # The friends actions' state and the lists' providers over a repository held by hand.
    contacts/friends_actions_test.cpp
    # The profile's information panel fields and sections, and the shared groups.
    contacts/profile_information_test.cpp
  LIBS tessaly_features_contacts Qt6::Test)

tessaly_add_test(features_contacts_screen_gui_tests GUI
  SOURCES
    # The contacts screen offscreen over a room list, contacts, presence and
    # invitation answers the test writes.
    contacts/contacts_screen_fixture.cpp
    contacts/contacts_screen_fixture.h
    contacts/manual_contact_scheduler.h
    contacts/contacts_screen_view_test.cpp
  LIBS app tessaly_features_contacts tessaly_test_qml Qt6::Test)

tessaly_add_test(features_contacts_screen_gui_devserver_tests GUI
  SOURCES
    # The contacts screen in the whole app over the devserver: invitations
    # answered at the server, a chat opened from the directory.
    contacts/contacts_screen_devserver_test.cpp
    settings/account_screen_fixture.h
  LIBS app tessaly_test_qml tessaly_test_process tessaly_test_homeserver tessaly_test_matrix_clients Qt6::Test
       Qt6::Network QCoro6::Network
  LABELS integration)
add_dependencies(features_contacts_screen_gui_devserver_tests devserver)

tessaly_add_test(features_contacts_devserver_tests
  SOURCES
    # The directory search against the devserver's user directory, its rate
    # limit and an answer it holds back.
    contacts/matrix_directory_search_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
    # Friend requests with a matrix-nio user: received, accepted, rejected,
    # sent, and group invitations that leave the friends alone.
    contacts/friends_repository_devserver_test.cpp
  LIBS tessaly_features_contacts tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process
       tessaly_test_nio_peer Qt6::Test
  LABELS integration)
add_dependencies(features_contacts_devserver_tests devserver)

tessaly_add_test(features_contacts_gui_devserver_tests GUI
  SOURCES
    # The profile as the app opens it, and its actions, over the devserver
    # with a matrix-nio peer.
    contacts/user_profile_fixture.h
    contacts/user_profile_devserver_test.cpp
    contacts/user_profile_controller_devserver_test.cpp
    chat/nio_peer_fixture.h
    chat/qml_scene_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_features_contacts tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer
       tessaly_test_process tessaly_test_matrix_clients Qt6::Test
  LABELS integration)
add_dependencies(features_contacts_gui_devserver_tests devserver)

include(contacts/friend_pages_tests.cmake)

tessaly_add_test(features_contacts_screen_tests
  SOURCES
    # The company directory tab's rows of the homeserver search.
    contacts/contacts_directory_search_rows_test.cpp
  LIBS tessaly_features_contacts Qt6::Test)
