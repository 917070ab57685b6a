#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
struct StoredEvent;
}

namespace tessaly::core {

// Who the deployment names as its administrators, besides the homeserver's own flag.
struct SocialAdminSettings {
    // Compared with the lower-cased localpart.
    QStringList adminLocalparts;
    QStringList rootAdminUserIds;

    // From TESSALY_ADMIN_LOCALPARTS and TESSALY_ROOT_ADMIN_USER_IDS, comma separated; empty by default.
    static SocialAdminSettings deployed();
};

// A display name in the organisation's form "name - employee code - department".
struct EmployeeDisplayParts {
    QString name;
    QString employeeCode;
    QString department;
    bool operator==(const EmployeeDisplayParts&) const = default;
};

// An administrator's edit of one user's profile; the texts as entered.
struct AdminProfileEdit {
    QString userId;
    QString address;
    QString birthday;
    QString companyName;
    QString department;
    QString displayName;
    QString email;
    QString employeeCode;
    QString fullName;
    QString jobTitle;
    QString notes;
    QString phone;
    QString website;
};

class PostDto;

// One entry of the user's own comment index.
struct PostComment {
    QString id;
    QString authorId;
};

// Who a social event concerns: its kind ("post", "comment", "reaction",
// "profile_like"), the viewer, its sender and the users it points at.
struct SocialEventParties {
    QString kind;
    QString ownUserId;
    QString senderId;
    QString targetAuthorId;
    QString replyToAuthorId;
    QString bodyText;
    QStringList mentionedUserIds;
    QString myDisplayName;
    QString myLocalpart;
};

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

    // The signed-in user's account data of that type as the client holds it; none without it or a session.
    static std::optional<QJsonObject> readAccountData(const char* type);
    // The organisation-wide extended profiles by user id, as the administrators edited them.
    QHash<QString, QJsonObject> globalUserExtendedProfiles() const { return userExtendedProfiles_; }
    // Users known to be deactivated, and those banned from the social network.
    QSet<QString> globalDeactivatedUsers() const;
    QSet<QString> globalBannedSocialUsers() const { return bannedSocialUsers_; }
    // The user's profile merged from the caches and the own account data; never fails.
    QJsonObject getSocialProfileData(const QString& userId);
    // Lays an administrator's edit over the user's cached profiles.
    QCoro::Task<void> syncAdminUpdatedUserProfile(AdminProfileEdit edit);

    // --- profile maps and identities
    // Trimmed texts without empty ones, and the canonical keys from their first usable alias.
    static QJsonObject normalizeExtendedProfileFields(const QJsonObject& profile);
    static bool isPlaceholderBio(const std::optional<QString>& bio);
    static bool birthdayHiddenIn(const std::optional<QJsonObject>& profile);
    static EmployeeDisplayParts parseEmployeeDisplayParts(const std::optional<QString>& displayName,
                                                          const std::optional<QString>& fallbackUserId = std::nullopt);
    static QString extractLocalpart(const QString& userId);
    // Without a server part: the default domain, else the configured homeserver's host.
    static QString extractDomain(const QString& userId, const std::optional<QString>& defaultDomain = std::nullopt);
    static QString publicTimelineFullAlias(const QString& userId, const QString& defaultDomain);
    // A localpart the deployment lists; a name that merely starts like one does not count.
    static bool isDefaultAdminIdentifier(const QString& userId);
    static bool isRootAdminEmployee(const QString& userId);
    static const SocialAdminSettings& adminSettings();
    static void setAdminSettings(SocialAdminSettings settings);

    // --- what the viewer follows, wrote and chose (account data of the signed-in user)
    // Whether the viewer is alerted of that event at all.
    static bool shouldNotifySocialEvent(const SocialEventParties& parties);
    // Reactions that carry poll options and event answers.
    static bool isControlReactionKey(const QString& key);
    static QJsonValue getPreference(const QString& key, const QJsonValue& defaultValue);
    static bool isFollowingUser(const QString& userId);
    static std::vector<PostDto> loadPersonalPostsFromAccountData();
    static std::vector<PostComment> loadCommentsFromAccountData();

    // --- social rooms: told by creation type, state and own tags, never by names members may change
    static bool isSocialRoom(const platform::matrix::Room& room);
    static bool isSocialPageRoom(const platform::matrix::Room& room);
    // The room's partition state, when its creator or the signed-in user set it:
    // from any other member, the peer of a direct chat too, it would hide the room.
    static std::optional<platform::matrix::StoredEvent> roomPartition(const platform::matrix::Room& room);

private:
    bool running_ = false;
    QHash<QString, QDateTime> lastRun_;
    QHash<QString, QJsonObject> extendedProfiles_;
    QHash<QString, QJsonObject> deactivatedUsers_;
    QHash<QString, QJsonObject> userExtendedProfiles_;
    QSet<QString> bannedSocialUsers_;
};

} // namespace tessaly::core
