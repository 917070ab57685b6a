#pragma once

#include "core/veska/model_json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace tessaly::core {

// One signed-in account of the accounts vault, tokens included.
class MatrixAccountSession {
public:
    struct Fields {
        QString userId;
        QString homeserver; // as typed or discovered
        QString accessToken;
        QString deviceId;
        std::optional<QString> displayName;
        std::optional<QString> avatarUrl;
        std::optional<QString> refreshToken;
        QDateTime lastActive;
        bool operator==(const Fields&) const = default;
    };

    explicit MatrixAccountSession(Fields fields) : f_(std::move(fields)) {}

    const QString& userId() const { return f_.userId; }
    const QString& homeserver() const { return f_.homeserver; }
    const QString& accessToken() const { return f_.accessToken; }
    const QString& deviceId() const { return f_.deviceId; }
    const std::optional<QString>& displayName() const { return f_.displayName; }
    const std::optional<QString>& avatarUrl() const { return f_.avatarUrl; }
    const std::optional<QString>& refreshToken() const { return f_.refreshToken; }
    const QDateTime& lastActive() const { return f_.lastActive; }

    // Throws ModelJsonError when a required text is missing or not a text.
    static MatrixAccountSession fromJson(const ModelJson& json);
    ModelJson toJson() const;

    // Values not given are kept.
    MatrixAccountSession copyWith(std::optional<QString> displayName,
                                  std::optional<QString> avatarUrl = std::nullopt,
                                  std::optional<QDateTime> lastActive = std::nullopt) const;

    // The display name, else the localpart of the user id.
    QString shortName() const;
    // The homeserver without its http(s) scheme and trailing slashes.
    QString cleanHomeserver() const;

    // The user id up to its first ":", without any "@".
    static QString localpart(const QString& userId);

    bool operator==(const MatrixAccountSession&) const = default;

private:
    Fields f_;
};

// What a session restore needs, as the session core saves it.
class MatrixCredentials {
public:
    struct Fields {
        QString userId;
        QString accessToken;
        QString deviceId;
        QString homeserver;
        std::optional<QString> refreshToken;
        std::optional<QDateTime> expiresAt;
        bool operator==(const Fields&) const = default;
    };

    explicit MatrixCredentials(Fields fields) : f_(std::move(fields)) {}

    const QString& userId() const { return f_.userId; }
    const QString& accessToken() const { return f_.accessToken; }
    const QString& deviceId() const { return f_.deviceId; }
    const QString& homeserver() const { return f_.homeserver; }
    const std::optional<QString>& refreshToken() const { return f_.refreshToken; }
    const std::optional<QDateTime>& expiresAt() const { return f_.expiresAt; }

    // Reads older key spellings too; throws ModelJsonError for a value that is not a text.
    static MatrixCredentials fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const MatrixCredentials&) const = default;

private:
    Fields f_;
};

} // namespace tessaly::core
