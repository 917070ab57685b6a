# Thread summaries and projections, unread thread counts, reply notices,
# open threads and the grouping of thread replies.
target_sources(tessaly_features_chat PRIVATE
  models/thread_collection.cpp models/thread_collection.h
  models/thread_message_group.cpp models/thread_message_group.h
  models/thread_read_policy.cpp models/thread_read_policy.h
  models/thread_read_receipt.cpp models/thread_read_receipt.h
  models/thread_reply_notice.cpp models/thread_reply_notice.h
  models/thread_state_source.cpp models/thread_state_source.h
  models/thread_summary.cpp models/thread_summary.h
  models/thread_summary_provider.cpp models/thread_summary_provider.h
  models/thread_summary_provider_projections.cpp
  models/thread_summary_provider_summaries.cpp)
