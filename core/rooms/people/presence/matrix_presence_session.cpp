#include "core/rooms/people/presence/matrix_presence_session.h"

#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

MatrixPresenceRepository& MatrixPresenceSession::attachSync(platform::matrix::MatrixClient& client)
{
    MatrixPresenceRepository& repository = bind(client);
    // Bound to the repository: it ends with it, and a second attach replaces it.
    QObject::disconnect(&client, &platform::matrix::MatrixClient::synced, &repository, nullptr);
    QObject::connect(&client, &platform::matrix::MatrixClient::synced, &repository,
                     [&repository](const platform::matrix::SyncChanges& changes) {
                         for (const auto& update : changes.presence) {
                             if (const auto shown = presentationFromPresence(update.presence, update.lastActiveAgo))
                                 repository.ingest(QString::fromStdString(update.userId), *shown);
                         }
                     });
    return repository;
}

} // namespace tessaly::core
