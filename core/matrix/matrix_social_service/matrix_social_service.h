#pragma once

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service/records/post_comment.h"
#include "core/matrix/matrix_social_service/records/social_page_config.h"
#include "core/veska/post_dto.h"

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
class MatrixClient;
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

// One row of the deployment's rewrites of legacy wording in stored posts.
struct LegacyPhraseRewrite {
    QString oldPhrase;
    QString newPhrase;
    bool inContent = false;
    bool inHashtags = false;
    bool inAuthorName = false;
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
    // The profile's "bio" and "cover_url" texts; empty when there are none.
    QString getUserBio(const QString& userId);
    QString getCoverUrl(const QString& userId);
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
    static QString publicTimelineAliasLocalpart(const QString& userId);
    static QString storyRoomFullAlias(const QString& userId, const QString& defaultDomain);
    // One of 32 shards "00" to "1f" of the user directory, the same for any letter case.
    static QString directoryShardKey(const QString& userId);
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

    // --- posts and comments as events and as stored records
    // The two-layer content of an "app.social.post" event: a Matrix text message outside, the post nested.
    static ModelJson buildPurePostContent(const PostContentInput& input);
    static bool isPostEvent(const platform::matrix::StoredEvent& event);
    static bool isCommentEvent(const platform::matrix::StoredEvent& event);
    // The content with its nested payload laid over it; the nested values win.
    static ModelJson extractPostData(const platform::matrix::StoredEvent& event);
    static ModelJson extractCommentData(const platform::matrix::StoredEvent& event);
    // Stored posts, malformed ones skipped, with the deployment's legacy phrase rewrites applied.
    static std::vector<PostDto> postsFromRawList(const ModelJson& raw);
    static const QList<LegacyPhraseRewrite>& legacyPhraseRewrites();
    static void setLegacyPhraseRewrites(QList<LegacyPhraseRewrite> rows);
    static QSet<QString> loadDeletedCommentIdsFromAccountData();

    // --- rights on pages and walls
    static SocialPageConfig getRoomSocialConfig(const QString& roomId);
    // 0 when it cannot be read.
    static int getUserPowerLevelInRoom(const QString& roomId, const QString& userId);
    static int getMyPowerLevelInRoom(const QString& roomId);
    static bool canUserCommentOnSocialWall(const QString& roomId);

    // Where social actions may take place: the own rooms (joined when recorded but left), followed users'
    // rooms, then every other joined room but spaces, direct chats and the private root.
    QCoro::Task<std::vector<platform::matrix::Room>> collectJoinedSocialRooms(platform::matrix::MatrixClient* client);
    // The id of the hinted joined room, else of the gathered room that holds the target event; none otherwise.
    QCoro::Task<std::optional<QString>> resolveSocialActionRoom(std::optional<QString> roomHint, QString targetId);

    // --- feed order and page tests
    // likes × 2 + comments × 5 − whole minutes of age / 60; a future post has no age.
    static double computePostRankScore(const PostDto& post, const QDateTime& now);
    // "RANKED" by score, newer first on ties; any other mode newest first.
    static std::vector<PostDto> sortPosts(std::vector<PostDto> posts, const QString& mode);
    static bool isSocialPageRoomId(const std::optional<QString>& roomId);
    static bool isPublicSocialPage(const QString& roomId);

    // --- colleagues and mentions, from what the client already holds
    // Everyone the user knows, closest first: the prioritised room, direct peers, friends and
    // followed users, then members of joined rooms. Bots only when a query asks.
    QList<MatrixProfile> getKnownColleagues(bool onlyFromRoom = false,
                                            const std::optional<QString>& prioritizeRoomId = std::nullopt,
                                            const QString& query = QString());
    // The joined members, the user himself last.
    QList<MatrixProfile> getGroupRoomMembers(const QString& roomId, bool includeSelf = true,
                                             const QString& query = QString());
    static QStringList getFollowingUserIds();
    // Ids the text names, first found first, never the user himself.
    QStringList resolveMentionedUserIdsFromText(const QString& text, const QStringList& explicitIds,
                                                const std::optional<QString>& roomId);
    static bool isSystemOrBotUser(const QString& userId, const std::optional<QString>& rawName);

    // --- a post by id, for notifications and links
    // Own stored posts first, then the event in the hinted room, the social rooms, the company feed and
    // every other joined room; comments and reactions lead to their post.
    QCoro::Task<ResolvedSocialPost> resolveAndFetchPostById(QString postId, std::optional<QString> roomHint);
    PostDto postFromEvent(const platform::matrix::StoredEvent& event, const platform::matrix::Room& room,
                          const SocialPostOrigin& origin);

    // --- media of posts
    // A picture, media or file address from someone's content, as the account's homeserver serves it:
    // an mxc URI or a media download or thumbnail address, by the mxc it names; none for anything else.
    static std::optional<QString> socialMediaUrl(const QString& url);
    static bool isVideoMediaUrl(const std::optional<QString>& url, const std::optional<QString>& mediaType = std::nullopt);
    static bool isDocumentMediaUrl(const std::optional<QString>& url, const std::optional<QString>& mediaType);
    // The attachments at their homeserver addresses, each address once; unusable addresses dropped.
    static QList<SocialFileAttachment> collectAttachments(const QList<SocialFileAttachment>& files);

    // --- names and pictures of people, from what the client already holds
    std::optional<QString> getCachedDisplayName(const QString& userId);
    std::optional<QString> getCachedAvatarUrl(const std::optional<QString>& userId);
    // Never empty; may ask rooms for members in the background.
    QString resolveUserDisplayName(const QString& userId);

private:
    struct CachedIdentity {
        std::optional<QString> avatarUrl;
        std::optional<QString> displayName;
    };
    QHash<QString, CachedIdentity> identityCache_;
    static std::vector<platform::matrix::Room> postCandidateRooms(platform::matrix::MatrixClient& client,
                                                                  const std::optional<QString>& roomHint);
    static QCoro::Task<SocialPostOrigin> honouredOrigin(platform::matrix::MatrixClient* client,
                                                        platform::matrix::StoredEvent copy, std::string copyRoomId);
    MatrixProfile colleagueProfile(const QString& id, const std::optional<QString>& rawName,
                                   const std::optional<QString>& rawAvatar);
    QSet<QString> memberRequests_; // room id "|" user id
    QSet<QString> failedJoinRoomIds_; // not tried again until the account changes

    bool running_ = false;
    QHash<QString, QDateTime> lastRun_;
    QHash<QString, QJsonObject> extendedProfiles_;
    QHash<QString, QJsonObject> deactivatedUsers_;
    QHash<QString, QJsonObject> userExtendedProfiles_;
    QSet<QString> bannedSocialUsers_;
};

} // namespace tessaly::core
