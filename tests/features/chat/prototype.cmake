# The routed sample screens: the album, the media picker, share location and
# stickers; and over the devserver, that none of them sends anything.
tessaly_add_test(features_chat_prototype_screens_view_tests GUI
  SOURCES
    chat/prototype_screens_view_test.cpp
    chat/qml_scene_fixture.h
  LIBS app tessaly_test_qml Qt6::Test)

tessaly_add_test(features_chat_prototype_screens_devserver_tests GUI
  SOURCES
    chat/prototype_screens_devserver_test.cpp
    ../core/rooms/room_service_fixture.h
  LIBS app tessaly_test_qml tessaly_test_homeserver tessaly_test_process Qt6::Test
  LABELS integration)
add_dependencies(features_chat_prototype_screens_devserver_tests devserver)
