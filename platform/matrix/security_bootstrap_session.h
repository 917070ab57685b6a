#pragma once

#include <QPointer>
#include <memory>
#include <string>

namespace tessaly::platform::matrix {

class ClientEncryption;
class ClientSecretStorage;
class MatrixApi;
class MatrixClient;

// What a bootstrap or restore works with, checked each time it is used:
// the client may be disposed while the user answers a question.
class BootstrapSession {
public:
    explicit BootstrapSession(MatrixClient& client);

    // Throws unless the client is logged in with encryption.
    void check() const;
    MatrixClient& client() const;
    ClientEncryption& encryption() const;
    ClientSecretStorage& storage() const;
    const std::shared_ptr<MatrixApi>& api() const { return api_; }
    const std::string& userId() const { return userId_; }

private:
    QPointer<MatrixClient> client_;
    std::shared_ptr<MatrixApi> api_;
    std::string userId_;
};

} // namespace tessaly::platform::matrix
