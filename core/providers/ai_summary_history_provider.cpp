/*
 * Hands a notifier made for the watched user id to the base class's follow(), so a change of user
 * puts a new notifier behind the history.
 */
#include "core/providers/ai_summary_history_provider.h"

#include "core/providers/session_providers.h"

namespace tessaly::core {

void AISummaryHistoryState::build(platform::Ref& ref)
{
    follow(ref, std::make_shared<AISummaryHistoryNotifier>(ref.watch(currentUserIdProvider).value()));
}

const platform::Provider<AISummaryHistoryState> aiSummaryHistoryProvider{
    QStringLiteral("aiSummaryHistoryProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<AISummaryHistoryState>(); }};

} // namespace tessaly::core
