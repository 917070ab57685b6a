/*
 * Feeds the current client's presence repository from two signals. attachSync takes the repository
 * from bind, then connects it to the client's synced signal, whose presence updates are translated
 * and ingested, and to the app's lifecycle signal, which refreshes the watched users on resume.
 * Both connections are dropped before they are made, so attaching the same client twice does not
 * ingest each update twice.
 */
#include "core/rooms/people/presence/matrix_presence_session.h"

#include "platform/matrix/matrix_client.h"
#include "platform/ui/app_lifecycle.h"

namespace tessaly::core {

MatrixPresenceRepository& MatrixPresenceSession::attachSync(platform::matrix::MatrixClient& client)
{
    MatrixPresenceRepository& repository = bind(client);
    // Bound to the repository: they end with it, and a second attach replaces them.
    QObject::disconnect(&client, &platform::matrix::MatrixClient::synced, &repository, nullptr);
    // The repository is the context object: Qt drops the connection when it is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(&client, &platform::matrix::MatrixClient::synced, &repository,
                     [&repository](const platform::matrix::SyncChanges& changes) {
                         for (const auto& update : changes.presence) {
                             // A value that has no translation is skipped, so this update ingests
                             // nothing for that user.
                             if (const auto shown = presentationFromPresence(update.presence, update.lastActiveAgo))
                                 repository.ingest(QString::fromStdString(update.userId), *shown);
                         }
                     });
    auto& lifecycle = platform::AppLifecycle::instance();
    QObject::disconnect(&lifecycle, &platform::AppLifecycle::stateChanged, &repository, nullptr);
    QObject::connect(&lifecycle, &platform::AppLifecycle::stateChanged, &repository,
                     [&repository](platform::AppLifecycleState state) {
                         if (state == platform::AppLifecycleState::resumed)
                             repository.refreshWatched();
                     });
    return repository;
}

} // namespace tessaly::core
