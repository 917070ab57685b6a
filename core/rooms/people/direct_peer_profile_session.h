#pragma once

#include "core/matrix/client_bound_session.h"
#include "core/rooms/people/direct_peer_profile_repository.h"

namespace tessaly::core {

// The direct-peer profiles of the current client; a new client gets a new
// repository, and the old one answers its open requests with the empty profile.
class DirectPeerProfileSession : public ClientBoundSession<DirectPeerProfileRepository> {
public:
    DirectPeerProfileRepository& repositoryFor(platform::matrix::MatrixClient& client) { return bind(client); }
};

} // namespace tessaly::core
