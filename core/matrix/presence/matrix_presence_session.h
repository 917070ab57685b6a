#pragma once

#include "core/matrix/client_bound_session.h"

namespace tessaly::core {

// Presence of the users the signed-in client sees.
class MatrixPresenceRepository : public ClientRepository {
    Q_OBJECT
public:
    using ClientRepository::ClientRepository;
};

class MatrixPresenceSession : public ClientBoundSession<MatrixPresenceRepository> {
public:
    MatrixPresenceRepository& attachSync(platform::matrix::MatrixClient& client) { return bind(client); }
};

} // namespace tessaly::core
