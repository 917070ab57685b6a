# The chat media pictures: an event's media decrypted in memory, their byte
# cache and the sizing of chat media.
target_sources(tessaly_features_chat PRIVATE
  media/chat_image_bytes.cpp media/chat_image_bytes.h
  media/chat_media_image.cpp media/chat_media_image.h
  media/chat_media_sizing.cpp media/chat_media_sizing.h
  media/chat_media_dimension_policy.cpp media/chat_media_dimension_policy.h)
find_package(Qt6 REQUIRED COMPONENTS Concurrent)
target_link_libraries(tessaly_features_chat PUBLIC tessaly_core_security Qt6::Concurrent)
