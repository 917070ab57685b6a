/*
 * Puts the incoming call page on the root navigator when the call state turns to incoming. The
 * listener triggers present(), which claims presenting_ and remembers the pushed page in page_;
 * the claim is released when that page reports its end or is destroyed. A call arriving in between
 * is not queued.
 */
#include "incoming_call_presenter.h"

#include "core/providers/call_providers.h"
#include "core/voip/call_manager.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/navigation/root_navigator.h"


namespace tessaly::features::calls {

namespace {
const QString kPageUrl = QStringLiteral("qrc:/qt/qml/Tessaly/Calls/screens/IncomingCallScreen.qml");
}

IncomingCallPresenter& IncomingCallPresenter::instance()
{
    // Never deleted, so the slots and lambdas bound to it stay valid for the life of the process.
    static IncomingCallPresenter* presenter = new IncomingCallPresenter;
    return *presenter;
}

QVariantMap IncomingCallPresenter::pageArguments(const core::CallManager& manager)
{
    return {{QStringLiteral("roomId"), manager.roomId().value_or(QString())},
            {QStringLiteral("callerUserId"), manager.remoteUserId().value_or(QString())},
            {QStringLiteral("callerName"), manager.remoteDisplayName().value_or(QStringLiteral("Cuộc gọi đến"))},
            {QStringLiteral("callerAvatarUrl"), manager.remoteAvatarUrl().value_or(QString())},
            {QStringLiteral("isVideo"), manager.isVideoCall()}};
}

void IncomingCallPresenter::present(QQuickItem* context, platform::ProviderContainer& providers)
{
    if (presenting_)
        return;
    const std::shared_ptr<core::CallManager> manager = providers.read(core::callManagerProvider).value();
    if (manager->callState() != core::VeskaCallState::incoming || !widgets::RootNavigator::of(context))
        return;
    // Claimed before the push, so a nested call during it returns early; a failed push gives the
    // claim back.
    presenting_ = true;
    QQuickItem* page = widgets::RootNavigator::push(context, kPageUrl, pageArguments(*manager));
    if (!page) {
        presenting_ = false;
        return;
    }
    page_ = page;
    // The page leaves the navigator (closed or replaced), or is deleted with it.
    connect(page, SIGNAL(presentationEnded()), this, SLOT(pageEnded()));
    // By the time destroyed is emitted, a QPointer to that page is already null. A non-null page_
    // is therefore a newer page, whose claim must stay.
    connect(page, &QObject::destroyed, this, [this] {
        if (!page_)
            presenting_ = false;
    });
}

void IncomingCallPresenter::pageEnded()
{
    // A late signal from an earlier page leaves the present one alone.
    if (sender() != page_)
        return;
    page_ = nullptr;
    presenting_ = false;
}

IncomingCallListener::IncomingCallListener(QObject* parent) : QObject(parent)
{
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        return;
    state_ = providers->listen(core::callStateProvider, [this, providers](auto& state) {
        if (state.value() == core::VeskaCallState::incoming && context_)
            IncomingCallPresenter::instance().present(context_, *providers);
    });
}

} // namespace tessaly::features::calls
