tessaly_add_test(features_contacts_gui_tests GUI
  SOURCES
    # The contacts module offscreen, failing on any QML warning.
    contacts/contacts_module_view_test.cpp
  LIBS app tessaly_features_contacts tessaly_test_qml Qt6::Test)
include(contacts/friend_pages_tests.cmake)
