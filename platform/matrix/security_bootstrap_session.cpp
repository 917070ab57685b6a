/*
 * Gives the parts of a client to long-running work and throws std::runtime_error when one is gone.
 * The api pointer and user id are taken once, at construction; the client, its encryption and its
 * storage are looked up anew on each call.
 */
#include "platform/matrix/security_bootstrap_session.h"

#include "platform/matrix/matrix_client.h"

#include <stdexcept>

namespace tessaly::platform::matrix {

BootstrapSession::BootstrapSession(MatrixClient& client)
    : client_(&client), api_(client.api()), userId_(client.userId().value_or(""))
{
}

void BootstrapSession::check() const
{
    if (!client().isLogged() || userId_.empty())
        throw std::runtime_error("The client is not logged in.");
    // Called only for its throw when encryption is not enabled.
    encryption();
}

MatrixClient& BootstrapSession::client() const
{
    if (!client_)
        throw std::runtime_error("The client was closed.");
    return *client_;
}

ClientEncryption& BootstrapSession::encryption() const
{
    ClientEncryption* encryption = client().encryption();
    if (!encryption)
        throw std::runtime_error("Encryption is not enabled for this client.");
    return *encryption;
}

ClientSecretStorage& BootstrapSession::storage() const
{
    return client().secretStorage();
}

} // namespace tessaly::platform::matrix
