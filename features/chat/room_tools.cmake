# The room tools: group creation, the add-member dialog, the room settings,
# group information, pinned and starred messages, forwarding, the in-room
# search page, the room archive and the prototype screens of a room.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  screens/CreateGroupScreen.qml
  screens/ForwardMessagePopup.qml
  screens/ForwardMessageScreen.qml
  screens/GroupChoiceChip.qml
  screens/GroupInfoPeople.qml
  screens/GroupInfoScreen.qml
  screens/PinnedEmptyState.qml
  screens/PinnedMessageCard.qml
  screens/PinnedMessagesScreen.qml
  screens/RoomMessageSearchDelegate.qml
  widgets/ArchiveEmpty.qml
  widgets/ArchiveMoreButton.qml
  widgets/ArchivePollCard.qml
  widgets/ArchiveTaskRow.qml
  widgets/MediaGalleryDialog.qml
  widgets/RoomSettingsDialog.qml
  widgets/RoomSettingsInfoRow.qml
  widgets/SmartAddMemberDialog.qml)
target_sources(tessaly_features_chat PRIVATE
  models/avatar_jpeg.cpp models/avatar_jpeg.h
  models/group_creation_rules.cpp models/group_creation_rules.h
  models/member_candidates.cpp models/member_candidates.h
  models/pinned_messages.cpp models/pinned_messages.h
  models/room_archive_rules.cpp models/room_archive_rules.h
  models/room_info_edits.cpp models/room_info_edits.h
  models/room_settings_rules.cpp models/room_settings_rules.h
  screens/chat_jump.cpp screens/chat_jump.h
  screens/create_group_controller.cpp screens/create_group_controller.h
  screens/forward_message_controller.cpp screens/forward_message_controller.h
  screens/group_info_controller.cpp screens/group_info_controller.h
  screens/pinned_messages_controller.cpp screens/pinned_messages_controller.h
  widgets/room_archive_controller.cpp widgets/room_archive_controller.h
  widgets/room_settings_controller.cpp widgets/room_settings_controller.h
  widgets/smart_add_member_controller.cpp widgets/smart_add_member_controller.h)
# The generated type registrations include the widgets' controllers by their bare names.
target_include_directories(tessaly_features_chat PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/widgets")
