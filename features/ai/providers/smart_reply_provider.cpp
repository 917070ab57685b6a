/*
 * Ties a room's suggestions to the signed-in user by handing the holder a notifier made for that
 * user id.
 */
#include "features/ai/providers/smart_reply_provider.h"

#include "core/providers/session_providers.h"
#include "features/ai/providers/ai_session_providers.h"

namespace tessaly::features::ai {

void SmartReplyHolder::build(platform::Ref& ref)
{
    const std::optional<QString> userId = ref.watch(core::currentUserIdProvider).value();
    // The user id is watched, the client only read, so a new client alone does not replace the
    // notifier.
    follow(ref, std::make_shared<SmartReplyNotifier>(userId, ref.read(directAiClientProvider).value()));
}

const platform::Family<SmartReplyHolder> smartReplyProvider{
    QStringLiteral("smartReplyProvider"), [](const QString&) { return std::make_unique<SmartReplyHolder>(); },
    platform::Lifetime::autoDispose};

} // namespace tessaly::features::ai
