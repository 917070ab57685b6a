# Routed screens of fixed sample content with bundled sample pictures: the
# group media album, the media picker, the share-location screen, the
# sticker picker, a chat's recalled messages and a group's management menu.
# They send nothing; they only tell the choice that closed them.
qt_target_qml_sources(tessaly_features_chat
  QML_FILES
    prototype/GroupManagementScreen.qml
    prototype/GroupMediaAlbumScreen.qml
    prototype/MediaPickerScreen.qml
    prototype/PrototypeScreen.qml
    prototype/RecalledMessagesScreen.qml
    prototype/SampleBadge.qml
    prototype/SamplePicture.qml
    prototype/SampleTile.qml
    prototype/SampleTileGrid.qml
    prototype/ShareLocationScreen.qml
    prototype/StickerPickerScreen.qml
  RESOURCES
    prototype/samples/photo_0.png
    prototype/samples/photo_1.png
    prototype/samples/photo_2.png
    prototype/samples/photo_3.png
    prototype/samples/photo_4.png
    prototype/samples/photo_5.png
    prototype/samples/photo_6.png
    prototype/samples/photo_7.png
    prototype/samples/video_0.png
    prototype/samples/video_1.png
    prototype/samples/video_2.png
    prototype/samples/video_3.png)
