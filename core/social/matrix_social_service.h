#pragma once

#include "core/matrix/matrix_service.h"
#include "core/matrix/social_network_settings.h"
#include "core/social/records/post_comment.h"
#include "core/social/records/social_writes.h"
#include "core/social/records/social_errors.h"
#include "core/social/records/social_event_inputs.h"
#include "core/social/records/social_governance.h"
#include "core/social/records/social_people.h"
#include "core/social/records/social_page_config.h"
#include "core/social/records/social_pages.h"
#include "core/social/records/social_timeline_run.h"
#include "core/social/records/wall_resync.h"
#include "core/social/interpretation/social_history_reach.h"
#include "core/notifications/notification_settings.h"
#include "core/veska/post_dto.h"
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
class MatrixApi;
class MatrixClient;
class MatrixStore;
}

namespace tessaly::core {

class SharedCompletion;

// What a post's event content is built from.
struct PostContentInput {
    QString authorId;
    QString authorName;
    std::optional<QString> authorAvatar;
    QString content;
    MicroDateTime createdAt;
    std::optional<SocialEventData> eventData;
    QStringList hashtags;
    std::optional<QString> location;
    QStringList mediaUrls;
    QStringList mediaTypes; // parallel to mediaUrls, may be shorter
    QStringList mentions;
    std::optional<SocialPollData> pollData;
    PostVisibility visibility = PostVisibility::PUBLIC;
    std::optional<QString> authorBio;
    std::optional<QString> authorCoverUrl;
    std::optional<QString> feeling;
    QList<SocialFileAttachment> fileAttachments;
    std::optional<QString> groupId;
    std::optional<QString> groupName;
};

// What a post, comment or reaction id leads to; all none when nothing was found.
struct ResolvedSocialPost {
    std::optional<PostDto> post;
    std::optional<QString> resolvedCommentId; // the comment to show within the post
    std::optional<QString> resolvedProfileUserId; // the profile to open instead of a post
};

// The post a copy stands for, when its sender is the original's.
struct SocialPostOrigin {
    std::optional<QString> postId;
    std::optional<QString> roomId;
};

// The company social network kept in the users' own Matrix accounts.
class MatrixSocialService {
public:
    using Json = nlohmann::ordered_json;
    using Mutator = std::function<Json(const std::optional<Json>& current)>;

    static MatrixSocialService& instance();

    static const SocialNetworkSettings& settings();
    static void setSettings(SocialNetworkSettings settings);

    // Each concern's operations are declared in a file of its folder, read here inside the one class: the
    // callers and the definitions (MatrixSocialService::...) stay as they are, and the state the concerns
    // share stays private to the class: base classes per concern would have to reach it through casts.
#include "core/social/actions/post_operations.inc"
#include "core/social/actions/comment_operations.inc"
#include "core/social/actions/reaction_operations.inc"
#include "core/social/actions/story_operations.inc"
#include "core/social/walls/page_operations.inc"
#include "core/social/walls/friend_operations.inc"
#include "core/social/walls/wall_resync_operations.inc"
#include "core/social/governance/governance_operations.inc"
#include "core/social/profiles/profile_operations.inc"
#include "core/social/rooms/social_room_operations.inc"
#include "core/social/rooms/account_data_operations.inc"
#include "core/social/interpretation/timeline_operations.inc"
public:
    // Profiles of other users as the social network knows them, read by the sender names.
    std::optional<QJsonObject> extendedProfile(const QString& userId) const;
    std::optional<QJsonObject> deactivatedUserDetails(const QString& userId) const;
    void cacheExternalUserProfile(const QString& userId, const QJsonObject& profile);
    void cacheDeactivatedUserDetails(const QString& userId, const QJsonObject& details);
    // Forgets what the previous account's session learnt; writes already queued still finish.
    void resetForNewAccount();

private:
    static std::optional<QString> commentRootFor(const SocialRoomScan& scan, const platform::matrix::StoredEvent& comment);
    void interpretReaction(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry);
    void interpretComment(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry);
    // Added unless held already; with upgrade a copy with an avatar replaces one without.
    static void offerComment(SocialTimelineRun& run, const PostComment& comment, bool upgrade = true);
    QCoro::Task<void> syncTimelineRoom(platform::matrix::Room room, bool deepHistory, int& historyRequests,
                                       SocialTimelineRun& run);
    // Reports, administration actions and profile likes, oldest first.
    void readControlEvents(const SocialRoomScan& scan, SocialTimelineRun& run);
    void finishTimelineRun(SocialTimelineRun& run, const std::vector<PostDto>& personal);
    void assembleStory(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry);
    void assemblePost(const SocialRoomScan& scan, SocialTimelineRun& run, const SocialRoomEvent& entry);
    struct CachedIdentity {
        std::optional<QString> avatarUrl;
        std::optional<QString> displayName;
    };
    QHash<QString, CachedIdentity> identityCache_;
    static std::vector<platform::matrix::Room> postCandidateRooms(platform::matrix::MatrixClient& client,
                                                                  const std::optional<QString>& roomHint);
    static QCoro::Task<SocialPostOrigin> honouredOrigin(platform::matrix::MatrixClient* client,
                                                        platform::matrix::StoredEvent copy, std::string copyRoomId);
    QCoro::Task<void> acceptInvitationQuietly(platform::matrix::MatrixClient* client, std::string roomId);
    MatrixProfile colleagueProfile(const QString& id, const std::optional<QString>& rawName,
                                   const std::optional<QString>& rawAvatar);
    QSet<QString> memberRequests_; // room id "|" user id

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
    QCoro::Task<std::optional<std::string>> createOwnSocialRoom(platform::matrix::MatrixClient& client,
                                                                QString partition);
    // Whether the user (by default the signed-in one) created the room or sent its partition state, read
    // without joining; none when unreadable.
    QCoro::Task<std::optional<bool>> peekRoomMadeBy(platform::matrix::MatrixClient& client, std::string roomId,
                                                    std::string userId = {});
    // The same test on a room's state events as the server answered them.
    static bool isStateMadeBy(const Json& state, const std::string& userId);
    // The followers on the user's walls under these aliases or ids, read without joining them.
    QCoro::Task<void> peekUserWalls(QString userId, QStringList targets);
    // The state and the newest events of a wall read without joining it, kept apart from the account's rooms.
    QCoro::Task<void> storeWallReadWithoutJoining(std::shared_ptr<platform::matrix::MatrixApi> api, std::string roomId,
                                                  Json state);
    // The posts of the walls read without joining that are not joined since, into the run's result.
    void readWallsReadWithoutJoining(SocialTimelineRun& joined);
    QCoro::Task<void> recordSocialSpaceIds(std::map<QString, QString> ids);
    // Queued without waiting; a failure only means the owned-room search finds it again.
    void recordSocialSpaceId(const std::string& key, const std::string& roomId);
    // The silent settings and the alias upkeep, started without waiting.
    void startRoomUpkeep(const platform::matrix::Room& room, const QString& partition);
    void startAliasUpkeep(const platform::matrix::Room& room, const QString& partition);
    // The user's own profile record of that type, asked of the server when nothing is synced.
    QCoro::Task<QJsonObject> ownProfileRecord(std::string type);
    // The builder's result cached at once, then queued as a write whose failure is logged.
    QCoro::Task<void> applyToAccountData(std::string type, Mutator builder);

    // Per account (emptied by resetForNewAccount).
    std::map<std::string, Json> _accountDataCache;
    std::string accountDataOwner_;
    // The cache holds one account's types: another account's write empties it first.
    void cacheAccountData(const std::string& type, Json content);
    std::map<std::string, std::shared_ptr<SharedCompletion>> _accountDataWriteChains;
    QHash<QString, PostComment::ReactionsByUsers> _postReactors;
    QHash<QString, QDateTime> _lastHistoryRequestAt;
    SocialHistoryReach _historyReach;
    QSet<QString> _silencedRoomIds;
    QSet<QString> _failedJoinRoomIds;
    QHash<QString, QJsonObject> extendedProfiles_;
    QHash<QString, QSet<QString>> _profileLikes;
    // Per wall owner, the followers of each of his walls read without joining, by room id: the walls read.
    QHash<QString, QHash<QString, QSet<QString>>> _peekedWallFollowers;
    // The rooms of those walls, as the server gave them to a non-member.
    std::shared_ptr<platform::matrix::MatrixStore> _readWalls;
    QSet<QString> _republishedKeys;
    std::shared_ptr<SharedCompletion> _roomCreationInFlight;
    // Kept for the process.
    std::optional<QString> _pushRulesSignature;
    QSet<QString> _aliasAccessEnsured;
    // The signed-in account's view of the administrators' decisions (emptied by resetForNewAccount).
    SocialGovernanceState governance_;
    std::optional<QString> governanceOwner_;
    // The state to change, emptied first when it was learnt under another account.
    SocialGovernanceState& ownGovernance();
    std::function<void()> roomListNotifier_;
    QCoro::Task<void> saveSocialProfileField(const char* field, QString value);
    // Publishes without asking who may: the callers decided.
    QCoro::Task<void> publishGovernanceRecord(QString action, QJsonObject payload, QString summary);
    // Own-wall re-sync bookkeeping (per account).
    bool _autoSyncBusy = false;
    std::shared_ptr<SharedCompletion> _autoSyncInFlight;
    std::optional<QString> _userMetadataSignature;
    OwnWallResyncThrottle autoSyncThrottle_;
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTimeUtc(); };
    QCoro::Task<void> _autoSyncMyPublicWall(std::vector<PostDto> posts);
    // The room joined under that alias or id when the owner made it; another's is left again.
    QCoro::Task<std::optional<std::string>> joinUsersRoom(std::string target, std::string ownerId);
    // Joins, waits for the room and loads its history; failures are skipped.
    QCoro::Task<void> joinAndLoadHistory(std::string target, int pages, int pageSize);
    void forgetHistoryRequest(const std::string& roomId) { _lastHistoryRequestAt.remove(QString::fromStdString(roomId)); }

    // Which sync round stored each cached type: a sync begun later that
    // brings the type may carry another device's change.
    QPointer<platform::matrix::MatrixClient> watchedClient_;
    std::vector<QMetaObject::Connection> syncWatch_;
    long long syncRoundsBegun_ = 0;
    std::map<std::string, long long> cachedAtRound_;
};

} // namespace tessaly::core
