# The assistant's stored conversations and the open conversation, with the
# state holders they share.
target_sources(tessaly_features_ai PRIVATE
  models/ai_chat_session.cpp models/ai_chat_session.h
  models/ai_session_service.cpp models/ai_session_service.h
  models/ai_sessions_notifier.cpp models/ai_sessions_notifier.h)
target_link_libraries(tessaly_features_ai PUBLIC
  tessaly_core_ai tessaly_core_services tessaly_core_utils tessaly_core_veska
  tessaly_platform_state tessaly_platform_storage nlohmann_json::nlohmann_json Qt6::Core QCoro6::Core)
