# The homeserver's user directory searched from the company directory tab.
target_sources(tessaly_features_contacts PRIVATE
  repositories/matrix_directory_search_gateway.cpp repositories/matrix_directory_search_gateway.h
  providers/matrix_directory_search_notifier.cpp providers/matrix_directory_search_notifier.h)
