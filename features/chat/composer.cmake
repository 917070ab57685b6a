# The composer's drafts, the room list's order and filters, and the input policies.
target_sources(tessaly_features_chat PRIVATE
  models/bind_composer_draft.cpp models/bind_composer_draft.h
  models/completion_gate.cpp models/completion_gate.h
  models/composer_draft_session.cpp models/composer_draft_session.h
  models/draft_send_preparation.cpp models/draft_send_preparation.h
  models/direct_peer_presence_on_open.cpp models/direct_peer_presence_on_open.h
  models/four_language_text.cpp models/four_language_text.h
  models/mention_suggestion_state.cpp models/mention_suggestion_state.h
  models/message_history_locator.cpp models/message_history_locator.h
  models/quick_room_filter.cpp models/quick_room_filter.h
  models/read_receipt_time_label.cpp models/read_receipt_time_label.h
  models/text_editing_controller.cpp models/text_editing_controller.h
  models/typing_policy.cpp models/typing_policy.h)
target_link_libraries(tessaly_features_chat PUBLIC
  tessaly_core_matrix tessaly_core_rooms tessaly_core_l10n tessaly_core_services
  tessaly_platform_ui QCoro6::Core)
