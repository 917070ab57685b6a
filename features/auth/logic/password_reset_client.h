#pragma once

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::features::auth {

// The session core's current client, which must know its homeserver;
// MatrixServiceError before anything is sent otherwise.
platform::matrix::MatrixClient& passwordResetClient();

} // namespace tessaly::features::auth
