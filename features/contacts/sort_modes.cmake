# The sort mode of each tab, stored on the device, and the tabs' sort menu.
qt_target_qml_sources(tessaly_features_contacts
  QML_FILES
    widgets/ContactSortMenu.qml)
target_sources(tessaly_features_contacts PRIVATE
  repositories/contact_sort_preference_store.cpp repositories/contact_sort_preference_store.h
  providers/contact_sort_notifier.cpp providers/contact_sort_notifier.h
  widgets/contact_sort_view.cpp widgets/contact_sort_view.h)
