tessaly_add_test(features_contacts_gui_tests GUI
  SOURCES
    # The contacts module offscreen, failing on any QML warning.
    contacts/contacts_module_view_test.cpp
  LIBS app tessaly_features_contacts tessaly_test_qml Qt6::Test)

tessaly_add_test(features_contacts_tests
  SOURCES
    # The profile's information panel fields and sections, and the shared groups.
    contacts/profile_information_test.cpp
  LIBS tessaly_features_contacts)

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
