# Files of the own profile's edit dialog with its avatar sheet, and the
# wall's contact editor.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  editors/AvatarPickerSheet.qml
  editors/BirthdayPicker.qml
  editors/ContactFieldsEditor.qml
  editors/EditProfileContent.qml
  editors/EditProfileDialog.qml
  editors/ProfileFormField.qml
  editors/WallContactEditor.qml)
target_sources(tessaly_features_profile PRIVATE
  editors/avatar_upload.cpp editors/avatar_upload.h
  editors/contact_edit_form.cpp editors/contact_edit_form.h
  editors/own_profile_edit_form.cpp editors/own_profile_edit_form.h
  editors/profile_writer.cpp editors/profile_writer.h
  editors/wall_contact_edit_form.cpp editors/wall_contact_edit_form.h)
# The editors raise the own profile's revision.
target_link_libraries(tessaly_features_profile PUBLIC tessaly_core_providers)
