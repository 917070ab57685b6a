# Thread read markers and receipts, the thread state of this device as the
# thread models read it, and the thread's pending media.
target_sources(tessaly_features_chat PRIVATE
  models/device_thread_state.cpp models/device_thread_state.h
  models/provided_thread_summaries.cpp models/provided_thread_summaries.h
  models/thread_media_attachment.cpp models/thread_media_attachment.h
  models/thread_opened_memory.cpp models/thread_opened_memory.h
  models/thread_pending_media_controller.cpp models/thread_pending_media_controller.h
  models/thread_read_marker_store.cpp models/thread_read_marker_store.h
  models/thread_read_marking.cpp models/thread_read_marking.h)
