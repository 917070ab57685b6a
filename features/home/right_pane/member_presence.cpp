/*
 * Gives a member tile the cached presence of one user and tells it when to read again. Setting the
 * id moves the subscription to that user's provider, and each report from it becomes the changed
 * signal. The presence itself isn't kept here: the getters read the provider anew.
 */
#include "features/home/right_pane/member_presence.h"

#include "core/providers/session_providers.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::home {

MemberPresence::MemberPresence(QObject* parent) : MemberPresence(*platform::viewProviders(), parent) {}

MemberPresence::MemberPresence(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void MemberPresence::setUserId(const QString& userId)
{
    if (userId == userId_)
        return;
    userId_ = userId;
    // Replaces the subscription to the previous user; an empty id listens to nothing.
    subscription_ = userId_.isEmpty() ? platform::Subscription()
                                      : providers_.listen(core::cachedUserPresencePresentationProvider(userId_),
                                                          [this](auto&) { Q_EMIT changed(); });
    // The id and the presence read through it differ from now on, whether or not the provider
    // reports anything.
    Q_EMIT changed();
}

core::PresencePresentation MemberPresence::presentation() const
{
    if (userId_.isEmpty())
        return core::PresencePresentation::unknown(core::PresenceUnknownReason::loading);
    // A provider that holds no value yet reads the same as an empty id: unknown, still loading.
    return providers_.read(core::cachedUserPresencePresentationProvider(userId_))
        .value()
        .value_or(core::PresencePresentation::unknown(core::PresenceUnknownReason::loading));
}

} // namespace tessaly::features::home
