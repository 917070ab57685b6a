# Tests of the desktop room list pane, the mobile conversation list and their sort and filter controls.
tessaly_add_test(features_home_room_list_tests
  SOURCES
    home/chat_list_screen_controller_test.cpp
    home/quick_room_filter_test.cpp
    home/room_list_entries_test.cpp
    home/room_list_fake_session.h
    home/room_list_model_test.cpp
    home/room_list_rooms.h
    home/room_row_texts_test.cpp
  LIBS tessaly_features_home tessaly_features_chat tessaly_shared_widgets Qt6::Test)

tessaly_add_test(features_home_room_list_view_tests GUI
  SOURCES
    home/chat_list_screen_view_test.cpp
    home/desktop_room_list_pane_view_test.cpp
    home/room_row_view_test.cpp
    home/room_list_fake_session.h
    home/room_list_rooms.h
    home/room_list_view_fixture.h
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_home_room_list_devserver_tests GUI
  SOURCES
    home/room_list_pane_devserver_test.cpp
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_room_list_devserver_tests devserver)

# An invitation beside the room list as the desktop frame shows it, on the
# devserver, with a matrix-nio peer who invites us.
tessaly_add_test(features_home_invitation_devserver_tests GUI
  SOURCES
    home/invitation_devserver_test.cpp
    chat/nio_peer_fixture.h
    chat/qml_scene_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_home_invitation_devserver_tests devserver)

# A matrix-nio peer's markup and web avatar in the room list, an open room and
# the banners: drawn as text, nothing fetched from the peer's server.
tessaly_add_test(features_home_outside_text_devserver_tests GUI
  SOURCES
    home/outside_text_devserver_test.cpp
    chat/nio_peer_fixture.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_nio_peer tessaly_test_process
       tessaly_test_stub_http Qt6::Test
  LABELS integration)
add_dependencies(features_home_outside_text_devserver_tests devserver)
