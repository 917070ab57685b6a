# The bubble content's rules: kinds, cards, reactions, quotes and colours.
tessaly_add_test(features_chat_bubbles_tests
  SOURCES
    chat/bubble_content_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The status bubbles: call cards, decryption failures, the send mark and the readers.
tessaly_add_test(features_chat_status_bubbles_view_tests GUI
  SOURCES
    chat/qml_scene_fixture.h
    chat/status_bubbles_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

# The chat media sizing rule, the pixel probe and the bubbles' byte cache.
tessaly_add_test(features_chat_media_sizing_tests GUI
  SOURCES
    chat/media_sizing_test.cpp
  LIBS tessaly_features_chat tessaly_shared_widgets)

# The image bubble, the reply thumbnail and the pending media bubble.
tessaly_add_test(features_chat_media_bubbles_view_tests GUI
  SOURCES
    chat/media_bubbles_view_test.cpp
  LIBS app tessaly_test_qml Qt6::Test)

# A matrix-nio peer's encrypted picture drawn decrypted on the room screen.
tessaly_add_test(features_chat_media_bubbles_devserver_tests GUI
  SOURCES
    chat/media_bubbles_devserver_test.cpp
    chat/room_screen_fixture.h
    ../core/rooms/encrypted_peer_room.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_media_bubbles_devserver_tests devserver)

# What a message shows of its sender's trust: a peer's own device, a device
# the server made up, another member's key, and a clear room.
tessaly_add_test(features_chat_authenticity_devserver_tests GUI
  SOURCES
    chat/authenticity_devserver_test.cpp
    chat/room_screen_fixture.h
    ../core/rooms/encrypted_peer_room.h
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_matrix_clients tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_authenticity_devserver_tests devserver)
