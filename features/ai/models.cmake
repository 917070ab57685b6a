# The assistant's stored conversations and the open conversation, with the
# state holders they share.
target_sources(tessaly_features_ai PRIVATE
  models/ai_chat_session.cpp models/ai_chat_session.h
  models/ai_session_service.cpp models/ai_session_service.h
  models/ai_sessions_notifier.cpp models/ai_sessions_notifier.h
  models/chat_message.cpp models/chat_message.h
  models/chat_messages_notifier.cpp models/chat_messages_notifier.h
  models/chat_turn.cpp models/chat_turn.h
  providers/ai_session_providers.cpp providers/ai_session_providers.h
  providers/ai_view_config.cpp providers/ai_view_config.h)
target_link_libraries(tessaly_features_ai PUBLIC
  tessaly_core_ai tessaly_core_providers tessaly_core_services tessaly_core_utils tessaly_core_veska
  tessaly_platform_state tessaly_platform_storage nlohmann_json::nlohmann_json Qt6::Core QCoro6::Core)
