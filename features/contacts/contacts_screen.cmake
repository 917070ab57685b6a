# The contacts screen: its frame, the direct, company directory and groups
# tabs, the per-row presence, the visibility probe of rows on screen, the
# invitation answers, and the contact detail page.
qt_target_qml_sources(tessaly_features_contacts
  QML_FILES
    screens/ContactDetailScreen.qml
    screens/ContactsScreen.qml
    widgets/ContactItemWidget.qml
    widgets/ContactListTile.qml
    widgets/ContactsDirectTabPage.qml
    widgets/ContactsDirectoryTabPage.qml
    widgets/ContactsEmptyDetail.qml
    widgets/ContactsGroupsTabPage.qml
    widgets/ContactsHeader.qml
    widgets/ContactsQuickActions.qml
    widgets/ContactsSearchField.qml
    widgets/ContactsStateRow.qml
    widgets/ContactsTabHeader.qml
    widgets/ContactsTabSortMenu.qml
    widgets/GroupRoomRow.qml
    widgets/InviteTile.qml)
target_sources(tessaly_features_contacts PRIVATE
  providers/contacts_presence.cpp providers/contacts_presence.h
  providers/invite_room_actions.cpp providers/invite_room_actions.h
  screens/contacts_direct_tab.cpp screens/contacts_direct_tab.h
  screens/contacts_directory_search_rows.cpp screens/contacts_directory_search_rows.h
  screens/contacts_directory_tab.cpp screens/contacts_directory_tab.h
  screens/contacts_filter_memo.h
  screens/contacts_groups_tab.cpp screens/contacts_groups_tab.h
  screens/contacts_list_rows.cpp screens/contacts_list_rows.h
  screens/contacts_screen_controller.cpp screens/contacts_screen_controller.h
  screens/contacts_screen_labels.cpp screens/contacts_screen_labels.h
  widgets/visible_contact.cpp widgets/visible_contact.h)
