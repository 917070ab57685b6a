# Files of the social profile wall: its state, loading and derived values.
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
