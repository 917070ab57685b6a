# Friends and friend requests computed from the rooms, their actions and the
# providers the friends screens read.
target_sources(tessaly_features_contacts PRIVATE
  models/friend_names.cpp models/friend_names.h
  repositories/friends_repository.cpp repositories/friends_repository.h
  providers/friends_providers.cpp providers/friends_providers.h)
