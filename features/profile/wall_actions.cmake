# Files of the wall's actions: follow, diary sharing, chat, calls, the more
# sheet with block, and the avatar and cover pictures.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  wall/actions/DefaultCover.qml
  wall/actions/WallActions.qml
  wall/actions/WallCoverSheet.qml
  wall/actions/WallDiaryDialog.qml
  wall/actions/WallMoreSheet.qml
  wall/actions/WallPresetCoversSheet.qml
  wall/actions/WallSheet.qml
  wall/actions/WallSheetEntry.qml)
target_sources(tessaly_features_profile PRIVATE
  wall/legacy_profile_keys.cpp wall/legacy_profile_keys.h
  wall/actions/cover_photos.cpp wall/actions/cover_photos.h
  wall/actions/wall_actions_backend.cpp wall/actions/wall_actions_backend.h
  wall/actions/wall_actions_controller.cpp wall/actions/wall_actions_controller.h)
target_link_libraries(tessaly_features_profile PUBLIC
  tessaly_core_feed tessaly_core_media tessaly_core_providers tessaly_core_services
  tessaly_platform_state tessaly_platform_storage tessaly_plugins)
target_include_directories(tessaly_features_profile PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/wall/actions")
