# The files attached to a turn: pictures, PDF and audio as they are, plain
# text, and the text of Word and Excel files read with libzip.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_sources(tessaly_features_ai PRIVATE
  models/ai_file_attachment.cpp models/ai_file_attachment.h
  models/ai_office_text.cpp models/ai_office_text.h
  models/ai_picked_image.cpp models/ai_picked_image.h)
target_link_libraries(tessaly_features_ai PUBLIC Qt6::Gui)
target_link_libraries(tessaly_features_ai PRIVATE PkgConfig::LIBZIP)
