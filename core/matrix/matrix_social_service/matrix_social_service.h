#pragma once

#include "core/notifications/notification_settings.h"
#include "platform/matrix/room.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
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
class SharedCompletion;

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

// A social operation that failed, with the text shown to the user as it stands.
enum class SocialDeletionErrorCode { unauthenticated, forbidden, roomNotFound, eventNotFound, networkError, unknown };

class SocialDeletionException : public std::exception {
public:
    SocialDeletionException(SocialDeletionErrorCode code, QString message, std::exception_ptr cause = nullptr);
    SocialDeletionErrorCode code() const { return code_; }
    const QString& message() const { return message_; }
    std::exception_ptr cause() const { return cause_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    SocialDeletionErrorCode code_;
    QString message_;
    std::exception_ptr cause_;
    std::string text_;
};

// The deployment's settings of the social network, read from the environment.
struct SocialNetworkSettings {
    // The server name of aliases and user ids when neither the homeserver nor an id gives one.
    QString defaultHomeserverDomain;
    // The organisation's shared company feed of old; empty when it has none.
    QString legacyFeedRoomId;
    // Old brand phrases and what stored posts say instead.
    std::vector<std::pair<QString, QString>> legacyPhraseRewrites;

    // TESSALY_SOCIAL_DEFAULT_HOMESERVER_DOMAIN (else the organisation domain),
    // TESSALY_SOCIAL_LEGACY_FEED_ROOM_ID and TESSALY_SOCIAL_LEGACY_PHRASE_REWRITES
    // ("old=new" pairs separated by ";").
    static SocialNetworkSettings deployed();
};

// The company social network kept in the users' own Matrix accounts.
class MatrixSocialService {
public:
    using Json = nlohmann::ordered_json;
    using Mutator = std::function<Json(const std::optional<Json>& current)>;

    static MatrixSocialService& instance();

    static const SocialNetworkSettings& settings();
    static void setSettings(SocialNetworkSettings settings);

    // Re-publishes the user's public wall at most every ten minutes, online only.
    QCoro::Task<void> autoSyncMyPublicWall();

    // Profiles of other users as the social network knows them, read by the sender names.
    std::optional<QJsonObject> extendedProfile(const QString& userId) const;
    std::optional<QJsonObject> deactivatedUserDetails(const QString& userId) const;
    void cacheExternalUserProfile(const QString& userId, const QJsonObject& profile);
    void cacheDeactivatedUserDetails(const QString& userId, const QJsonObject& details);
    // Forgets what the previous account's session learnt; writes already queued still finish.
    void resetForNewAccount();

    // --- account data: the last content written here until a later sync brings the type, else the synced copy
    std::optional<Json> _readAccountData(const std::string& type) const;
    // One chain per type: each mutator runs at its turn on what the earlier writes left.
    // Fails with the step's own error, or unauthenticated when the account changed meanwhile.
    QCoro::Task<void> _mutateAccountData(std::string type, Mutator mutator);
    // The signed-in user's account data of that type as this service reads it; none without it or a session.
    static std::optional<QJsonObject> readAccountData(const char* type);

    // --- preferences, likes and read state
    static QJsonValue getPreference(const QString& key, const QJsonValue& defaultValue = QJsonValue());
    // Sets one key; failures are logged.
    QCoro::Task<void> savePreference(QString key, QJsonValue value);
    bool isProfileLikedByMe(const QString& profileUserId) const;
    // The new like state; the likes in memory change at once.
    QCoro::Task<bool> toggleProfileLike(QString profileUserId);
    static QStringList loadReadNotificationIdsFromAccountData();
    QCoro::Task<void> saveReadNotificationIdsToAccountData(QStringList ids);
    // The list is computed at the write's turn, so overlapping marks lose none.
    QCoro::Task<void> markNotificationsReadInAccountData(QStringList ids);

    // --- governance, as administrators published it: snapshots
    QHash<QString, QJsonObject> globalUserExtendedProfiles() const { return userExtendedProfiles_; }
    QHash<QString, QJsonObject> globalDeactivatedUserDetails() const { return deactivatedUsers_; }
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
    static QString storyRoomFullAlias(const QString& userId, const QString& defaultDomain);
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
    static bool isFollowingUser(const QString& userId);
    static QStringList getConnectedFriendIds();
    // Following entries that are objects, by followed user id.
    static std::map<QString, QJsonObject> getFollowingMap();
    // The trimmed non-empty ids among "root_space_id", "public_room_id", "friends_room_id", "story_room_id".
    static std::map<QString, QString> getMySocialSpaceIds();
    static QSet<QString> getKnownSocialRoomIds();
    static bool isSocialRoomId(const QString& roomId);
    static std::vector<PostDto> loadPersonalPostsFromAccountData();
    static std::vector<PostComment> loadCommentsFromAccountData();

    // --- social rooms: told by creation type, state and own tags, never by names members may change
    static bool isSocialRoom(const platform::matrix::Room& room);
    static bool isSocialPageRoom(const platform::matrix::Room& room);
    // The room's partition state, when its creator or the signed-in user set it:
    // from any other member, the peer of a direct chat too, it would hide the room.
    static std::optional<platform::matrix::StoredEvent> roomPartition(const platform::matrix::Room& room);
    // Whether the user may take the room as his own: he created it or sent its partition state.
    static bool isRoomMadeBy(const platform::matrix::Room& room, const std::string& userId);
    static bool hasLoadedAccessState(const platform::matrix::Room& room);
    static QSet<QString> publishedRoomAliases(const platform::matrix::Room& room);
    static bool hasRoomTag(const platform::matrix::Room& room, const char* tag);
    static Json buildTimelinePowerLevels(bool isStory, const std::string& ownerId);
    static Json buildFriendsEncryptionState();
    // An invitation taken in the background: from an accepted friend, a followed user or a user of our own
    // homeserver, to a room its creation type or partition state marks social. Any other waits for the user.
    bool _mayAcceptInvitationInBackground(const platform::matrix::Room& room) const;
    bool _isOwnedPersonalTimelineRoom(const platform::matrix::Room& room, const std::optional<QString>& userId) const;

    // The id of the user's own room of that partition ("public", "friends", "story"); none when it is
    // missing and create is false, or when creating failed. Never fails.
    QCoro::Task<std::optional<std::string>> ensureMySocialRoom(bool create, QString partition);
    std::optional<platform::matrix::Room> _findExistingOwnedSocialRoom(platform::matrix::MatrixClient& client,
                                                                       const QString& partition) const;
    // Whether the client holds the room by the end: joined within about 4.5 s, else in any membership.
    QCoro::Task<bool> _waitForJoinedRoom(platform::matrix::MatrixClient& client, std::string roomId);
    QCoro::Task<void> _applySilentSocialRoomSettings(platform::matrix::Room room);
    QCoro::Task<void> _ensurePublicRoomAliasesAndAccess(platform::matrix::Room room, QString partition);
    QCoro::Task<void> _ensureRoomEncryption(platform::matrix::Room room);
    // Gives every social room the tag "m.lowpriority"; failures are skipped room by room.
    QCoro::Task<void> hideSocialRoomsFromExternalClients();

    // --- push rules
    // Mentions of the user and reactions to his content, as his settings want them. Never fails.
    QCoro::Task<void> ensureSocialPushRulesConfigured(bool force = false,
                                                      std::optional<NotificationSettings> settings = std::nullopt);

    // --- the own profile card
    QCoro::Task<void> _publishProfileStateToMyTimeline(QJsonObject update);
    static bool isPublishedProfileUnchanged(const std::optional<QJsonObject>& published, const QJsonObject& card);
    QCoro::Task<void> setMyBirthdayHidden(bool hidden);
    bool isMyBirthdayHidden();

private:
    // The account a queued step belongs to.
    struct AccountStamp {
        std::string userId;
        int generation = 0;
        bool operator==(const AccountStamp&) const = default;
    };
    static platform::matrix::MatrixClient* _client();
    static std::optional<AccountStamp> currentAccount();
    void watchSyncsOf(platform::matrix::MatrixClient& client);
    void forgetCacheSyncedAfterWrite(const std::string& type);
    std::string homeserverHost() const;
    QCoro::Task<std::optional<std::string>> createOwnSocialRoom(platform::matrix::MatrixClient& client,
                                                                QString partition);
    // Whether the user created the room or sent its partition state, read without joining; none when unreadable.
    QCoro::Task<std::optional<bool>> peekRoomMadeBy(platform::matrix::MatrixClient& client, std::string roomId);
    QCoro::Task<void> recordSocialSpaceIds(std::map<QString, QString> ids);
    // Queued without waiting; a failure only means the owned-room search finds it again.
    void recordSocialSpaceId(const std::string& key, const std::string& roomId);
    // The silent settings and the alias upkeep, started without waiting.
    void startRoomUpkeep(const platform::matrix::Room& room, const QString& partition);
    void startAliasUpkeep(const platform::matrix::Room& room, const QString& partition);
    // The user's own profile record of that type, asked of the server when nothing is synced.
    QCoro::Task<QJsonObject> ownProfileRecord(std::string type);

    // Per account (emptied by resetForNewAccount).
    std::map<std::string, Json> _accountDataCache;
    std::map<std::string, std::shared_ptr<SharedCompletion>> _accountDataWriteChains;
    QHash<QString, QHash<QString, QString>> _postReactors;
    QHash<QString, QDateTime> _lastHistoryRequestAt;
    QSet<QString> _silencedRoomIds;
    QSet<QString> _failedJoinRoomIds;
    QHash<QString, QJsonObject> extendedProfiles_;
    QHash<QString, QSet<QString>> _profileLikes;
    QSet<QString> _republishedKeys;
    std::shared_ptr<SharedCompletion> _roomCreationInFlight;
    // Kept for the process.
    std::optional<QString> _pushRulesSignature;
    QSet<QString> _aliasAccessEnsured;
    QHash<QString, QJsonObject> deactivatedUsers_;
    QHash<QString, QJsonObject> userExtendedProfiles_;
    QSet<QString> bannedSocialUsers_;
    // Auto-sync bookkeeping (per account).
    bool running_ = false;
    QHash<QString, QDateTime> lastRun_;

    // Which sync round stored each cached type: a sync begun later that
    // brings the type may carry another device's change.
    QPointer<platform::matrix::MatrixClient> watchedClient_;
    std::vector<QMetaObject::Connection> syncWatch_;
    long long syncRoundsBegun_ = 0;
    std::map<std::string, long long> cachedAtRound_;
};

} // namespace tessaly::core
