# The composer's editing rules, its footer views, and sending and typing on the devserver.
tessaly_add_test(features_chat_screens_composer_tests
  SOURCES
    chat/composer_editing_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

tessaly_add_test(features_chat_screens_composer_view_tests GUI
  SOURCES
    chat/composer_footer_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_chat_screens_composer_devserver_tests
  SOURCES
    chat/composer_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS tessaly_test_homeserver tessaly_test_nio_peer tessaly_features_chat tessaly_shared_widgets tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_screens_composer_devserver_tests devserver)

# The room screen editing our message in an encrypted room beside a matrix-nio peer.
tessaly_add_test(features_chat_screens_edit_devserver_tests GUI
  SOURCES
    chat/edit_screen_devserver_test.cpp
    chat/room_screen_fixture.h
    ../core/rooms/encrypted_peer_room.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_screens_edit_devserver_tests devserver)
