#pragma once

#include "core/matrix/client_bound_session.h"

namespace tessaly::core {

// Profiles of the direct-chat peers of one client.
class DirectPeerProfileRepository : public ClientRepository {
    Q_OBJECT
public:
    using ClientRepository::ClientRepository;
};

class DirectPeerProfileSession : public ClientBoundSession<DirectPeerProfileRepository> {
public:
    DirectPeerProfileRepository& repositoryFor(platform::matrix::MatrixClient& client) { return bind(client); }
};

} // namespace tessaly::core
