#pragma once

#include "core/providers/followed_notifier.h"
#include "core/ai/ai_summary_history_notifier.h"

namespace tessaly::core {

// The signed-in user's summary history; none while it loads, and a new
// notifier for every user id.
class AISummaryHistoryState : public FollowedNotifier<AISummaryHistoryNotifier> {
public:
    void build(platform::Ref& ref) override;
};

extern const platform::Provider<AISummaryHistoryState> aiSummaryHistoryProvider;

} // namespace tessaly::core
