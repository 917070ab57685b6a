# The state of a room's threads, below the room header, the room screen and
# the thread screens that all read it: the thread summaries with their read
# rule, projections and unread counts, the notice of replies in threads not
# open on screen with the registry of open threads, and this device's thread
# read state (the opened-thread markers, the opened times in memory, the
# marking with its threaded receipts, what the thread models read of it and a
# user's request to mark a whole room read).
target_sources(tessaly_features_chat PRIVATE
  thread_state/thread_collection.cpp thread_state/thread_collection.h
  thread_state/thread_read_policy.cpp thread_state/thread_read_policy.h
  thread_state/thread_read_receipt.cpp thread_state/thread_read_receipt.h
  thread_state/thread_reply_notice.cpp thread_state/thread_reply_notice.h
  thread_state/thread_state_source.cpp thread_state/thread_state_source.h
  thread_state/thread_summary.cpp thread_state/thread_summary.h
  thread_state/thread_summary_provider.cpp thread_state/thread_summary_provider.h
  thread_state/thread_summary_provider_projections.cpp
  thread_state/thread_summary_provider_summaries.cpp
  thread_state/device_thread_state.cpp thread_state/device_thread_state.h
  thread_state/provided_thread_summaries.cpp thread_state/provided_thread_summaries.h
  thread_state/thread_opened_memory.cpp thread_state/thread_opened_memory.h
  thread_state/thread_read_marker_store.cpp thread_state/thread_read_marker_store.h
  thread_state/room_read_request.cpp thread_state/room_read_request.h
  thread_state/thread_read_marking.cpp thread_state/thread_read_marking.h)
