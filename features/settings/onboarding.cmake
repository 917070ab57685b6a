# Files of the onboarding screen shown before the first sign-in.
qt_target_qml_sources(tessaly_features_settings QML_FILES
  screens/OnboardingScreen.qml
  screens/OnboardingSlide.qml
  screens/OnboardingVisualCard.qml)
target_sources(tessaly_features_settings PRIVATE
  logic/onboarding_controller.cpp logic/onboarding_controller.h
  logic/onboarding_slides.cpp logic/onboarding_slides.h)
