/*
 * Follows two sessions of RoomSessions, for presence and for direct peer profiles, and hands out
 * the repository each one has at the moment. A session's revision is the trigger: it is read again
 * when the session changes, and the repository provider that watches it then fetches its pointer
 * anew. A single user's presence comes from the repository's cache, with a prefetch when that is
 * not fresh.
 */
#include "core/providers/session_providers.h"

namespace tessaly::core {
namespace {

using platform::Ref;

// A session's revision, read again on each of its changes.
template <class Session>
int revisionOf(Ref& ref, Session& (RoomSessions::*session)())
{
    ref.watch(matrixServiceProvider);
    Session& bound = (RoomSessions::instance().*session)();
    ref.invalidateOn(&bound, &ClientBoundSessionBase::changed);
    return bound.revision();
}

} // namespace

const Derived<int> matrixPresenceRevisionProvider = platform::computed<int>(
    QStringLiteral("matrixPresenceRevisionProvider"),
    [](Ref& ref) { return revisionOf(ref, &RoomSessions::presenceSession); });

const Derived<MatrixPresenceRepository*> matrixPresenceRepositoryProvider =
    platform::computed<MatrixPresenceRepository*>(QStringLiteral("matrixPresenceRepositoryProvider"), [](Ref& ref) {
        // Only the change of the number matters here: it causes the pointer below to be fetched
        // again.
        ref.watch(matrixPresenceRevisionProvider);
        return RoomSessions::instance().presenceSession().repository();
    });

const DerivedFamily<std::optional<PresencePresentation>> cachedUserPresencePresentationProvider =
    platform::computedFamily<std::optional<PresencePresentation>>(
        QStringLiteral("cachedUserPresencePresentationProvider"),
        [](Ref& ref, const QString& userId) -> std::optional<PresencePresentation> {
            MatrixPresenceRepository* repository = ref.watch(matrixPresenceRepositoryProvider).value();
            // Returns before anything is subscribed to. A repository that appears later still gets
            // through, because its provider is already watched.
            if (!repository || !_isPresenceUserId(userId))
                return PresencePresentation::unknown(PresenceUnknownReason::restricted);
            // The filter keeps a change of one user from recomputing the others.
            ref.invalidateOn(repository, &MatrixPresenceRepository::changes,
                             [userId](const QString& changed) { return changed == userId; });
            // Subscribed first, prefetched second, so a change reported during the prefetch is not
            // missed. Nothing waits for the result: the cached value, perhaps old or absent, is
            // returned now and read again on the change.
            if (!repository->isFresh(userId))
                repository->prefetch(userId);
            return repository->cached(userId);
        },
        platform::Lifetime::autoDispose);

const platform::Family<UserPresenceNotifier> userPresencePresentationProvider{
    QStringLiteral("userPresencePresentationProvider"),
    [](const QString& userId) { return std::make_unique<UserPresenceNotifier>(userId); },
    platform::Lifetime::autoDispose};

const Derived<int> directPeerProfileRevisionProvider = platform::computed<int>(
    QStringLiteral("directPeerProfileRevisionProvider"),
    [](Ref& ref) { return revisionOf(ref, &RoomSessions::directPeerProfileSession); });

const Derived<DirectPeerProfileRepository*> directPeerProfileRepositoryProvider =
    platform::computed<DirectPeerProfileRepository*>(QStringLiteral("directPeerProfileRepositoryProvider"), [](Ref& ref) {
        ref.watch(directPeerProfileRevisionProvider);
        DirectPeerProfileRepository* repository =
            RoomSessions::instance().directPeerProfileSession().repository();
        // The revision covers a swapped repository; this covers changes inside the same one, where
        // the pointer stays equal. Null is passed on, so users of this provider must check for it.
        if (repository)
            ref.invalidateOn(repository, &DirectPeerProfileRepository::changed);
        return repository;
    });

} // namespace tessaly::core
