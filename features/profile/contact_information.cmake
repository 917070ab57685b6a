# Files of the contact information records both profile screens resolve, and
# the own profile's summary card.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  widgets/ContactItemTile.qml
  widgets/ContactSummaryCard.qml)
target_sources(tessaly_features_profile PRIVATE
  models/contact_information.cpp models/contact_information.h
  models/contact_summary.cpp models/contact_summary.h)
