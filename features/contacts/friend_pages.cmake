# The friends pages: the friend list, the friend requests, adding a friend
# with the own QR card, and the block list.
qt_target_qml_sources(tessaly_features_contacts
  QML_FILES
    screens/AddFriendScreen.qml
    screens/BlockListScreen.qml
    screens/FriendListScreen.qml
    screens/FriendRequestsScreen.qml
    widgets/AddFriendQuickOptions.qml
    widgets/AddFriendResultCard.qml
    widgets/AddFriendResults.qml
    widgets/FriendListTile.qml
    widgets/FriendMenu.qml
    widgets/FriendRequestCard.qml
    widgets/FriendRequestsPage.qml
    widgets/FriendsEmptyState.qml
    widgets/FriendsSearchField.qml
    widgets/OwnQrCard.qml
    widgets/UnfriendDialog.qml)
target_sources(tessaly_features_contacts PRIVATE
  models/friend_greeting.cpp models/friend_greeting.h
  screens/add_friend_controller.cpp screens/add_friend_controller.h
  screens/block_list_controller.cpp screens/block_list_controller.h
  screens/friend_list_controller.cpp screens/friend_list_controller.h
  screens/friend_requests_controller.cpp screens/friend_requests_controller.h)
# The own id is shared through the host's share sheet and drawn as a QR code.
target_link_libraries(tessaly_features_contacts PUBLIC tessaly_plugins tessaly_platform_ui)
