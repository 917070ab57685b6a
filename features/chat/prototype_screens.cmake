# Routed screens of fixed sample content with bundled sample pictures: the
# group media album, the media picker, the share-location screen, the
# sticker picker, a chat's recalled messages and a group's management menu.
# They send nothing; they only tell the choice that closed them.
qt_target_qml_sources(tessaly_features_chat
  QML_FILES
    screens/prototype/GroupManagementScreen.qml
    screens/prototype/GroupMediaAlbumScreen.qml
    screens/prototype/MediaPickerScreen.qml
    screens/prototype/PrototypeScreen.qml
    screens/prototype/RecalledMessagesScreen.qml
    screens/prototype/SampleBadge.qml
    screens/prototype/SamplePicture.qml
    screens/prototype/SampleTile.qml
    screens/prototype/SampleTileGrid.qml
    screens/prototype/ShareLocationScreen.qml
    screens/prototype/StickerPickerScreen.qml
  RESOURCES
    screens/prototype/samples/photo_0.png
    screens/prototype/samples/photo_1.png
    screens/prototype/samples/photo_2.png
    screens/prototype/samples/photo_3.png
    screens/prototype/samples/photo_4.png
    screens/prototype/samples/photo_5.png
    screens/prototype/samples/photo_6.png
    screens/prototype/samples/photo_7.png
    screens/prototype/samples/video_0.png
    screens/prototype/samples/video_1.png
    screens/prototype/samples/video_2.png
    screens/prototype/samples/video_3.png)
