/*
 * Offers room member data held by the shared RoomSessions object as providers. The snapshot of one
 * room is peeked from the store, while the automatic loader is built on top of the full loader and
 * reports a load state per room. Both per-room providers compute again when the object behind them
 * emits its changed signal.
 */
#include "core/providers/session_providers.h"

namespace tessaly::core {

using platform::Ref;

const Derived<RoomMembersSnapshotStore*> roomMembersSnapshotStoreProvider = platform::computed<RoomMembersSnapshotStore*>(
    QStringLiteral("roomMembersSnapshotStoreProvider"),
    [](Ref& ref) {
        // The value is not used: the watch makes the lookup run again when the Matrix service
        // provider changes.
        ref.watch(matrixServiceProvider);
        return &RoomSessions::instance().roomMembersSnapshots();
    });

const DerivedFamily<std::optional<RoomMembersSnapshot>> roomMembersSnapshotProvider =
    platform::computedFamily<std::optional<RoomMembersSnapshot>>(
        QStringLiteral("roomMembersSnapshotProvider"),
        [](Ref& ref, const QString& roomId) {
            RoomMembersSnapshotStore* store = ref.watch(roomMembersSnapshotStoreProvider).value();
            // No filter is given, so one changed signal makes the snapshot of every watched room
            // be read again.
            ref.invalidateOn(store, &RoomMembersSnapshotStore::changed);
            return store->peek(roomId);
        },
        platform::Lifetime::autoDispose);

const Derived<FullMembersLoader> ensureFullRoomMembersProvider = platform::computed<FullMembersLoader>(
    QStringLiteral("ensureFullRoomMembersProvider"),
    [](Ref& ref) {
        ref.watch(matrixServiceProvider);
        return FullMembersLoader{&RoomSessions::instance()};
    });

const Derived<std::shared_ptr<AutoMemberLoader>> autoMemberLoaderProvider =
    platform::computed<std::shared_ptr<AutoMemberLoader>>(QStringLiteral("autoMemberLoaderProvider"), [](Ref& ref) {
        // Another user id disposes this loader and builds a new one.
        ref.watch(currentUserIdProvider);
        auto loader = std::make_shared<AutoMemberLoader>(ref.watch(ensureFullRoomMembersProvider).value());
        // The lambda owns a share of the loader, which therefore still exists when dispose runs.
        ref.onDispose([loader] { loader->dispose(); });
        return loader;
    });

const DerivedFamily<std::optional<AutoMemberLoadState>> autoMemberLoadStateProvider =
    platform::computedFamily<std::optional<AutoMemberLoadState>>(
        QStringLiteral("autoMemberLoadStateProvider"),
        [](Ref& ref, const QString& roomId) {
            const auto loader = ref.watch(autoMemberLoaderProvider).value();
            ref.invalidateOn(loader.get(), &AutoMemberLoader::changed);
            return loader->stateFor(roomId);
        },
        platform::Lifetime::autoDispose);

} // namespace tessaly::core
