#pragma once

#include "core/providers/followed_notifier.h"
#include "features/ai/models/smart_reply_notifier.h"
#include "platform/state/provider_container.h"

namespace tessaly::features::ai {

// One room's suggestions; a new notifier for every signed-in user.
class SmartReplyHolder : public core::FollowedNotifier<SmartReplyNotifier> {
public:
    void build(platform::Ref& ref) override;
};

// Keyed by the room id; dropped once no view watches it.
extern const platform::Family<SmartReplyHolder> smartReplyProvider;

} // namespace tessaly::features::ai
