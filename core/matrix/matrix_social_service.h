#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// The company social network kept in the users' own Matrix accounts.
class MatrixSocialService {
public:
    static MatrixSocialService& instance();

    // Re-publishes the user's public wall at most every ten minutes, online only.
    QCoro::Task<void> autoSyncMyPublicWall();

    // Profiles of other users as the social network knows them, read by the sender names.
    std::optional<QJsonObject> extendedProfile(const QString& userId) const;
    std::optional<QJsonObject> deactivatedUserDetails(const QString& userId) const;
    void cacheExternalUserProfile(const QString& userId, const QJsonObject& profile);
    void cacheDeactivatedUserDetails(const QString& userId, const QJsonObject& details);
    // Forgets what the previous account's session learnt of other users.
    void resetForNewAccount();

    // --- social rooms: told by creation type, state and own tags, never by names members may change
    static bool isSocialRoom(const platform::matrix::Room& room);
    static bool isSocialPageRoom(const platform::matrix::Room& room);

private:
    bool running_ = false;
    QHash<QString, QDateTime> lastRun_;
    QHash<QString, QJsonObject> extendedProfiles_;
    QHash<QString, QJsonObject> deactivatedUsers_;
};

} // namespace tessaly::core
