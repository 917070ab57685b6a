# Files of the social profile wall: its state, loading and derived values,
# and its layout, one component per card and tab.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  wall/SocialProfileScreen.qml
  wall/WallAboutTab.qml
  wall/WallActionRow.qml
  wall/WallButton.qml
  wall/WallCard.qml
  wall/WallCardHeading.qml
  wall/WallChip.qml
  wall/WallChips.qml
  wall/WallComposerCard.qml
  wall/WallCounters.qml
  wall/WallCover.qml
  wall/WallDesktopPosts.qml
  wall/WallDesktopSide.qml
  wall/WallEmptyTab.qml
  wall/WallEntryPoints.qml
  wall/WallFriendRow.qml
  wall/WallGroupRow.qml
  wall/WallHeaderCard.qml
  wall/WallIconButton.qml
  wall/WallImageViewer.qml
  wall/WallInfoRows.qml
  wall/WallListRow.qml
  wall/WallOptionsMenu.qml
  wall/WallOverviewBox.qml
  wall/WallPhotoRow.qml
  wall/WallPhotoTile.qml
  wall/WallPostsState.qml
  wall/WallStatItem.qml
  wall/WallTabBar.qml)
target_sources(tessaly_features_profile PRIVATE
  wall/legacy_profile_keys.cpp wall/legacy_profile_keys.h
  wall/social_profile_controller.cpp wall/social_profile_controller.h
  wall/wall_about_rows.cpp wall/wall_about_rows.h
  wall/wall_cover_source.cpp wall/wall_cover_source.h
  wall/wall_profile_loader.cpp wall/wall_profile_loader.h
  wall/wall_rooms.cpp wall/wall_rooms.h
  wall/wall_user_match.cpp wall/wall_user_match.h)
target_link_libraries(tessaly_features_profile PUBLIC
  tessaly_core_feed tessaly_core_providers tessaly_core_services tessaly_core_veska
  tessaly_platform_state tessaly_platform_storage)
target_include_directories(tessaly_features_profile PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/wall")
