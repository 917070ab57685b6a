# Colleagues' birthdays: the lists and the sent marks, the card drawing, the
# birthdays and card screens and the two banners their hosts show.
qt_target_qml_sources(tessaly_features_ai QML_FILES
  screens/BirthdayCardScreen.qml
  screens/BirthdaysScreen.qml
  widgets/BirthdayBannerStrip.qml
  widgets/BirthdayCardControls.qml
  widgets/BirthdayRow.qml
  widgets/BirthdayTodayBanner.qml
  widgets/ChatBirthdayBanner.qml)
target_sources(tessaly_features_ai PRIVATE
  birthdays/birthday_banner_controllers.cpp birthdays/birthday_banner_controllers.h
  birthdays/birthday_card.cpp birthdays/birthday_card.h
  birthdays/birthday_card_controller.cpp birthdays/birthday_card_controller.h
  birthdays/birthday_card_item.cpp birthdays/birthday_card_item.h
  birthdays/birthday_card_template.cpp birthdays/birthday_card_template.h
  birthdays/birthday_card_texts.cpp birthdays/birthday_card_texts.h
  birthdays/birthdays_controller.cpp birthdays/birthdays_controller.h
  providers/birthday_provider.cpp providers/birthday_provider.h)
# The generated QML type registration names the headers by file name.
target_include_directories(tessaly_features_ai PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/birthdays")
target_link_libraries(tessaly_features_ai PUBLIC
  tessaly_core_matrix tessaly_core_providers tessaly_core_rooms tessaly_core_services tessaly_core_utils
  tessaly_platform_state tessaly_platform_storage Qt6::Gui Qt6::Quick)
