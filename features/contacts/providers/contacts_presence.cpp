/*
 * Gives a contact row the cached presence of its user and signals QML when it changes.
 * ContactPresence listens to a member of one of two provider families, chosen by fetches_, and
 * reads the value from that same member on each property access instead of keeping a copy. A new
 * user or a switched family goes through follow(), which replaces the subscription.
 */
#include "features/contacts/providers/contacts_presence.h"

#include "core/providers/session_providers.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::contacts {

const platform::Family<platform::Computed<std::optional<core::PresencePresentation>>> contactsPresenceProvider =
    platform::computedFamily<std::optional<core::PresencePresentation>>(
        QStringLiteral("contactsPresenceProvider"),
        [](platform::Ref& ref, const QString& userId) -> std::optional<core::PresencePresentation> {
            core::MatrixPresenceRepository* repository = ref.watch(core::matrixPresenceRepositoryProvider).value();
            if (!repository)
                return std::nullopt;
            // The predicate confines invalidation to this user, so one person's change does not
            // recompute the members of all other rows.
            ref.invalidateOn(repository, &core::MatrixPresenceRepository::changes,
                             [userId](const QString& changed) { return changed == userId; });
            return repository->cached(userId);
        },
        platform::Lifetime::autoDispose);

// QML creates the object with a parent only, so the container comes from viewProviders(), which
// must be non-null by then.
ContactPresence::ContactPresence(QObject* parent) : ContactPresence(*platform::viewProviders(), parent) {}

ContactPresence::ContactPresence(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void ContactPresence::setUserId(const QString& userId)
{
    if (userId == userId_)
        return;
    userId_ = userId;
    follow();
}

void ContactPresence::setFetches(bool fetches)
{
    if (fetches == fetches_)
        return;
    fetches_ = fetches;
    follow();
}

const platform::Family<platform::Computed<std::optional<core::PresencePresentation>>>& ContactPresence::source() const
{
    return fetches_ ? core::cachedUserPresencePresentationProvider : contactsPresenceProvider;
}

void ContactPresence::follow()
{
    subscription_ = userId_.isEmpty() ? platform::Subscription()
                                      : providers_.listen(source()(userId_), [this](auto&) { Q_EMIT changed(); });
    // The listener reports later changes; the switch itself is announced here. One signal serves
    // all the properties, since each of them may differ for the new user.
    Q_EMIT changed();
}

std::optional<core::PresencePresentation> ContactPresence::presentation() const
{
    if (userId_.isEmpty())
        return std::nullopt;
    return providers_.read(source()(userId_)).value();
}

int ContactPresence::kind() const
{
    return static_cast<int>(presentation().value_or(core::PresencePresentation::unknown(core::PresenceUnknownReason::loading)).kind);
}

QDateTime ContactPresence::lastActive() const
{
    const auto shown = presentation();
    // An invalid QDateTime covers both a user without cached presence and one without a last
    // activity; known() tells them apart.
    return shown && shown->lastActive ? *shown->lastActive : QDateTime();
}

} // namespace tessaly::features::contacts
