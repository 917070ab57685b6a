#pragma once

#include "core/matrix/guard_clock.h"
#include "platform/matrix/matrix_error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform::http {
struct HttpRequest;
}

namespace tessaly::core {

enum class KeyUploadBlockKind { duplicateOtk, inactiveSession };

QString keyUploadBlockKindName(KeyUploadBlockKind kind);

// A key upload refused here before it reached the server. It is the
// server's own rate-limit error (M_LIMIT_EXCEEDED with retry_after_ms), so
// the client library and its callers handle it like one.
class KeyUploadCooldownException : public platform::matrix::MatrixError {
public:
    KeyUploadCooldownException(KeyUploadBlockKind kind, std::chrono::milliseconds retryAfter);

    KeyUploadBlockKind kind() const { return kind_; }
    std::chrono::milliseconds retryAfter() const { return retryAfter_; }

private:
    KeyUploadBlockKind kind_;
    std::chrono::milliseconds retryAfter_;
};

// Holds back key uploads for a minute after the server said a one-time key
// already exists: repeating the same upload only repeats that answer.
class KeyUploadCooldown {
public:
    static constexpr std::chrono::milliseconds cooldown{60000};
    static constexpr qsizetype maxClassifiedBody = 65536;
    using SessionCheck = std::function<bool()>;
    using TrustedHomeserver = std::function<std::optional<QUrl>()>;

    KeyUploadCooldown(SessionCheck isCurrentSession, TrustedHomeserver trustedHomeserver,
                      std::shared_ptr<GuardClock> clock = GuardClock::system());

    // Raises KeyUploadCooldownException while the cooldown runs or the
    // session is no longer current.
    void check();
    void close();
    // A POST to the trusted homeserver's /_matrix/client/v3/keys/upload.
    bool matches(const platform::http::HttpRequest& request) const;
    // Arms the cooldown on a 400 that names a duplicate one-time key; a
    // repeated refusal while it runs does not extend it.
    void observe(int status, const QByteArray& body);

private:
    bool isCurrent() const;

    SessionCheck isCurrentSession_;
    TrustedHomeserver trustedHomeserver_;
    std::shared_ptr<GuardClock> clock_;
    std::optional<std::chrono::milliseconds> cooldownEnd_;
    int suppressedCount_ = 0;
    bool closed_ = false;
};

} // namespace tessaly::core
