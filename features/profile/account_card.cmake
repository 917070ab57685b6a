# Files of the own account's Matrix account and server rows.
target_sources(tessaly_features_profile PRIVATE
  account/matrix_account_facts.cpp account/matrix_account_facts.h
  account/matrix_account_rows.cpp account/matrix_account_rows.h)
