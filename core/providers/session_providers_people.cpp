/*
 * Builds the list of people the signed-in user knows from the rooms, and the contacts derived from
 * it. The directory provider follows the room list stream, but a memo spares the walk over the
 * rooms while its inputs stay the same. Loading and error states travel from the stream through
 * the directory to the contacts.
 */
#include "core/providers/session_providers.h"
#include "core/matrix/signed_in_memo.h"
#include "core/rooms/people/users/company_directory.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <cstdint>
#include <tuple>

namespace tessaly::core {
namespace {

using platform::Ref;

template <class T>
platform::Provider<AsyncDerived<T>> asyncDerived(QString name, typename AsyncDerived<T>::Compute compute)
{
    // The factory passes its stored compute function on as a copy, so it can build more than one
    // AsyncDerived.
    return {std::move(name),
            [compute = std::move(compute)](platform::ProviderContainer&) { return std::make_unique<AsyncDerived<T>>(compute); }};
}

// Built again only when a room's state or a remembered identity changed:
// the room list is published at every sync that touches a room, and the
// directory walks every member of every room.
QList<MatrixProfile> companyDirectory(const QString& ownUserId, platform::matrix::MatrixClient& client)
{
    using Inputs = std::tuple<QString, std::uint64_t, quint64>;
    // Static, so the kept directory outlives a rebuild of the provider and is shared by all
    // containers.
    static SignedInMemo<Inputs, QList<MatrixProfile>> memo(MatrixService::instance());
    // A lambda because the inputs are taken twice and may differ. If the build remembers new names
    // and moves the revision from 4 to 5, the result is stored under 5; stored under 4, it would
    // be missed by the next call and built again.
    const auto inputs = [&] {
        return Inputs{ownUserId, client.database().stateGeneration(), ViewerPeerIdentityStore::instance().revision()};
    };
    // The returned QList is a copy that shares its data with the kept one until either is written
    // to.
    if (const QList<MatrixProfile>* kept = memo.find(inputs()))
        return *kept;
    QList<MatrixProfile> directory = buildCompanyDirectory(ownUserId, client.rooms());
    // Read after the build, which remembers the names it met.
    return memo.remember(inputs(), std::move(directory));
}

} // namespace

const Derived<MatrixUserProvider> matrixUserProvider = platform::computed<MatrixUserProvider>(
    QStringLiteral("matrixUserProvider"), [](Ref& ref) { return MatrixUserProvider(*ref.watch(matrixServiceProvider).value()); });

const platform::Provider<UserSearchNotifier> userSearchProvider{
    QStringLiteral("userSearchProvider"), [](platform::ProviderContainer&) { return std::make_unique<UserSearchNotifier>(); }};

const platform::Provider<AsyncDerived<QList<MatrixProfile>>> companyDirectoryProvider =
    asyncDerived<QList<MatrixProfile>>(QStringLiteral("companyDirectoryProvider"), [](Ref& ref) {
        using Value = platform::AsyncValue<QList<MatrixProfile>>;
        const auto& rooms = ref.watch(roomListStreamProvider).value();
        MatrixRoomService* service = ref.watch(matrixRoomServiceProvider).value();
        if (rooms.isLoading())
            return Value::loading();
        if (rooms.hasError())
            return Value::withError(rooms.error);
        // An exception from the client or from the build becomes an error value, so watchers see a
        // failed directory instead of a throw.
        try {
            platform::matrix::MatrixClient& client = service->client();
            const QString own = QString::fromStdString(client.userId().value_or(std::string()));
            return Value::withData(companyDirectory(own, client));
        } catch (...) {
            return Value::withError(std::current_exception());
        }
    });

const platform::Provider<AsyncDerived<QList<ContactEntry>>> knownContactsProvider =
    asyncDerived<QList<ContactEntry>>(QStringLiteral("knownContactsProvider"), [](Ref& ref) {
        using Value = platform::AsyncValue<QList<ContactEntry>>;
        const auto& directory = ref.watch(companyDirectoryProvider).value();
        // Data is tested first, so a directory that has a value gives contacts whatever else it
        // carries. With neither data nor an error it counts as loading.
        if (directory.hasData())
            return Value::withData(buildKnownContacts(*directory.value));
        return directory.hasError() ? Value::withError(directory.error) : Value::loading();
    });

} // namespace tessaly::core
