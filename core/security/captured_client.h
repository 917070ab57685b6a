#pragma once

#include <QPointer>
#include <optional>
#include <string>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

class MatrixService;

// The session's client as a step of work found it. After each wait the step
// goes on only while this is still the session's client, for the same
// account, in the same session generation, and signed in.
class CapturedClient {
public:
    CapturedClient(const MatrixService& session, platform::matrix::MatrixClient& client);

    bool isCurrent() const;
    // Null once the client is gone.
    platform::matrix::MatrixClient* get() const { return client_.data(); }
    const std::optional<std::string>& userId() const { return userId_; }

private:
    const MatrixService* session_;
    QPointer<platform::matrix::MatrixClient> client_;
    std::optional<std::string> userId_;
    int generation_;
};

} // namespace tessaly::core
