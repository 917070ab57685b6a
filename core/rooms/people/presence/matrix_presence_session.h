#pragma once

#include "core/matrix/client_bound_session.h"
#include "core/rooms/people/presence/matrix_presence_repository.h"

namespace tessaly::core {

// The presence repository of the current client, fed by its sync.
class MatrixPresenceSession : public ClientBoundSession<MatrixPresenceRepository> {
public:
    MatrixPresenceRepository& attachSync(platform::matrix::MatrixClient& client);
};

} // namespace tessaly::core
