# Quick reply suggestions for a room, one notifier per room.
target_sources(tessaly_features_ai PRIVATE
  models/smart_reply_notifier.cpp models/smart_reply_notifier.h
  providers/smart_reply_provider.cpp providers/smart_reply_provider.h)
