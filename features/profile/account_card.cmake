# Files of the own account's Matrix account and server card and sheet.
qt_target_qml_sources(tessaly_features_profile QML_FILES
  account/MatrixAccountInfoRow.qml
  account/MatrixAccountRows.qml
  account/MatrixServerCard.qml
  account/MatrixServerAccountSheet.qml)
target_sources(tessaly_features_profile PRIVATE
  account/matrix_account_facts.cpp account/matrix_account_facts.h
  account/matrix_account_rows.cpp account/matrix_account_rows.h)
