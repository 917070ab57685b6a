# The room tools: group creation, the add-member dialog, the room settings,
# group information, pinned and starred messages, forwarding, the in-room
# search page and the room archive, with their rules and the picked group
# avatar as JPEG.
qt_target_qml_sources(tessaly_features_chat QML_FILES
  room_tools/CreateGroupScreen.qml
  room_tools/ForwardMessagePopup.qml
  room_tools/ForwardMessageScreen.qml
  room_tools/GroupChoiceChip.qml
  room_tools/GroupInfoCardPart.qml
  room_tools/GroupInfoLine.qml
  room_tools/GroupInfoScreen.qml
  room_tools/PinnedEmptyState.qml
  room_tools/PinnedMessageCard.qml
  room_tools/PinnedMessagesScreen.qml
  room_tools/RoomMessageSearchDelegate.qml
  room_tools/ArchiveEmpty.qml
  room_tools/ArchiveMoreButton.qml
  room_tools/ArchivePollCard.qml
  room_tools/ArchiveTaskRow.qml
  room_tools/MediaGalleryDialog.qml
  room_tools/RoomSettingsDialog.qml
  room_tools/RoomSettingsInfoRow.qml
  room_tools/SmartAddMemberDialog.qml)
target_sources(tessaly_features_chat PRIVATE
  room_tools/avatar_jpeg.cpp room_tools/avatar_jpeg.h
  room_tools/group_creation_rules.cpp room_tools/group_creation_rules.h
  room_tools/member_candidates.cpp room_tools/member_candidates.h
  room_tools/room_archive_rules.cpp room_tools/room_archive_rules.h
  room_tools/room_info_edits.cpp room_tools/room_info_edits.h
  room_tools/room_settings_rules.cpp room_tools/room_settings_rules.h
  room_tools/chat_jump.cpp room_tools/chat_jump.h
  room_tools/create_group_controller.cpp room_tools/create_group_controller.h
  room_tools/forward_message_controller.cpp room_tools/forward_message_controller.h
  room_tools/group_info_controller.cpp room_tools/group_info_controller.h
  room_tools/pinned_messages_controller.cpp room_tools/pinned_messages_controller.h
  room_tools/room_archive_controller.cpp room_tools/room_archive_controller.h
  room_tools/room_settings_controller.cpp room_tools/room_settings_controller.h
  room_tools/smart_add_member_controller.cpp room_tools/smart_add_member_controller.h)
