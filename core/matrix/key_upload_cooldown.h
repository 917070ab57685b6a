#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace tessaly::platform::http {
struct HttpRequest;
}

namespace tessaly::core {

enum class KeyUploadBlockKind { duplicateOtk, inactiveSession };

QString keyUploadBlockKindName(KeyUploadBlockKind kind);

// A key upload refused here before it reached the server. It reads like the
// server's own rate limit, so the caller's retry logic needs nothing new.
class KeyUploadCooldownException : public std::runtime_error {
public:
    KeyUploadCooldownException(KeyUploadBlockKind kind, std::chrono::milliseconds retryAfter);

    KeyUploadBlockKind kind() const { return kind_; }
    std::chrono::milliseconds retryAfter() const { return retryAfter_; }
    // {"errcode":"M_LIMIT_EXCEEDED","error":...,"retry_after_ms":...}
    nlohmann::ordered_json body() const;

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
    // Monotonic time; the default is a stopwatch started with the cooldown.
    using Clock = std::function<std::chrono::milliseconds()>;

    KeyUploadCooldown(SessionCheck isCurrentSession, TrustedHomeserver trustedHomeserver, Clock clock = {});

    // Raises KeyUploadCooldownException while the cooldown runs or the
    // session is no longer current.
    void check();
    void close();
    // A POST to the trusted homeserver's /_matrix/client/v3/keys/upload.
    bool matches(const platform::http::HttpRequest& request) const;
    // Arms the cooldown on a 400 that names a duplicate one-time key.
    void observe(int status, const QByteArray& body);

private:
    bool isCurrent() const;

    SessionCheck isCurrentSession_;
    TrustedHomeserver trustedHomeserver_;
    Clock clock_;
    std::optional<std::chrono::milliseconds> cooldownEnd_;
    int suppressedCount_ = 0;
    bool closed_ = false;
};

} // namespace tessaly::core
