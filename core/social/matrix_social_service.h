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

    // --- own public wall re-sync
    // Re-publishes the user's public wall at most every ten minutes, online only.
    QCoro::Task<void> autoSyncMyPublicWall();
    // The feed's cached public posts, unless a re-sync is running.
    QCoro::Task<void> syncMyCachedPublicPosts(std::vector<PostDto> posts);
    // Single flight: a call while a run is in progress joins that run.
    QCoro::Task<void> _autoSyncMyPublicWallIfNeeded(std::vector<PostDto> posts);
    // None when the room could not be read; loads at most 8 × 50 older events.
    QCoro::Task<std::optional<WallRoomPostScan>> _scanMyPostsInRoom(std::string roomId, QString userId,
                                                                     std::optional<QDateTime> since);
    QCoro::Task<void> savePersonalPostToAccountData(PostDto post);
    static std::vector<PostDto> upsertWithSlidingWindow(std::vector<PostDto> posts, const PostDto& post);
    // The key two copies of one post share: trimmed text and media, else the id.
    static QString republishCandidateKey(const PostDto& post);
    // Tests set the time the throttle reads.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    std::optional<QDateTime> lastAutoSyncAt() const { return autoSyncThrottle_.lastStartAt(); }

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
    QHash<QString, QJsonObject> globalUserExtendedProfiles() const { return governance().userExtendedProfiles; }
    QHash<QString, QJsonObject> globalDeactivatedUserDetails() const { return governance().deactivatedUserDetails; }
    // Users known to be deactivated, and those banned from the social network.
    QSet<QString> globalDeactivatedUsers() const { return governance().deactivatedUsers; }
    QSet<QString> globalBannedSocialUsers() const { return governance().bannedSocialUsers; }
    // The user's profile merged from the caches and the own account data; never fails.
    QJsonObject getSocialProfileData(const QString& userId);
    // The profile's "bio" and "cover_url" texts; empty when there are none.
    QString getUserBio(const QString& userId);
    QString getCoverUrl(const QString& userId);

    // --- profile maps and identities
    // Trimmed texts without empty ones, and the canonical keys from their first usable alias.
    static QJsonObject normalizeExtendedProfileFields(const QJsonObject& profile);
    static bool isPlaceholderBio(const std::optional<QString>& bio);
    static bool birthdayHiddenIn(const std::optional<QJsonObject>& profile);
    static EmployeeDisplayParts parseEmployeeDisplayParts(const std::optional<QString>& displayName,
                                                          const std::optional<QString>& fallbackUserId = std::nullopt);
    static QString extractLocalpart(const QString& userId);
    // Without a server part: the given default domain, else the own server name.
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

    // Governance
    // One administration action; unless trusted, only from an authorised administrator or about the actor's own profile.
    void _applyAdminActionPayload(const QJsonObject& payload, bool trustActor = false);
    bool isAuthorizedSocialAdmin(const QString& userId) const;
    // The signed-in account's; empty for any other account than the one that learnt it.
    const SocialGovernanceState& governance() const;
    bool isTakenDown(const QString& postId) const { return governance().takedownIds.contains(postId); }
    void mergeGovernanceStoredForm(const QJsonObject& stored);
    // The own "im.veska.social.admin_governance", then the "users" of "im.veska.user_metadata".
    void mergeGovernanceFromAccountData();
    // The snapshot the legacy feed room holds, and its takedown ids; any other room's is not read.
    QStringList mergeLegacyFeedGovernance(const platform::matrix::Room& room);
    // The legacy feed room's "app.social.admin.config", when its sender may set it there and administers.
    std::optional<platform::matrix::StoredEvent> trustedAdminConfig(const platform::matrix::Room& room) const;
    // An "app.social.admin.action" event, applied when its sender is its actor; whether the event was one.
    bool applyAdminActionEvent(const platform::matrix::StoredEvent& event);
    static bool isLegacyFeedRoom(const platform::matrix::Room& room);

    // Profile and employee information
    // The fourteen contact and employee texts, every key present, in their display order.
    Json getUserContactAndEmployeeInfo(const QString& userId);
    QString getWorkStatus(const QString& userId);
    // "name - code - department", the parts that are given; empty without a name.
    static QString composeEmployeeDisplayName(const QString& department, const QString& employeeCode,
                                              const QString& fullName);
    // Each writes the social profile and re-publishes the card; a failed profile write reaches the caller.
    QCoro::Task<void> saveCoverUrl(QString url);
    QCoro::Task<void> saveWorkStatus(QString status);
    QCoro::Task<void> saveUserBio(QString bio);
    // The Matrix display name, the social profile, the user metadata, then the card; the bio only when given.
    QCoro::Task<void> saveMyExtendedContactProfile(ContactProfileFields fields, std::optional<QString> bio = std::nullopt);
    // Lays an administrator's edit over the user's profiles and publishes it; refused with forbidden
    // unless the user is an authorised social administrator or edits himself.
    QCoro::Task<void> syncAdminUpdatedUserProfile(AdminProfileEdit edit);
    // Applies the action here, records it in the own governance record and publishes it in the legacy feed
    // room; refused with forbidden unless the user is an authorised social administrator.
    QCoro::Task<void> publishAdminGovernanceAction(QString action, QJsonObject payload, QString summary);
    // Told when the own name changed, so room titles built from it follow.
    void setRoomListNotifier(std::function<void()> notifier) { roomListNotifier_ = std::move(notifier); }

    // Deletion, takedown, bookmarks and reports
    // Only the author's own post; a local post leaves the kept posts only. The homeserver's refusal as its code.
    QCoro::Task<SocialDeletionResult> deletePost(QString authorId, QString postId, std::optional<QString> roomHint);
    QCoro::Task<void> deletePersonalPostFromAccountData(QString postId);
    // An authorised administrator's takedown, published, then redacted in every joined social room holding it.
    QCoro::Task<void> adminForceTakedownContent(std::optional<QString> roomId, QString postId);
    // Full copies, newest first, at most 40: a bookmark stays readable when its event is gone.
    QCoro::Task<void> savePostToBookmarks(PostDto post);
    QCoro::Task<void> removePostFromBookmarks(QString postId);
    // Kept in the account data (at most 100, one per post and reason), and told in the company feed.
    QCoro::Task<void> submitModerationReport(QString postId, QString reason);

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
    // An invitation taken in the background: to a timeline or story room its inviter made, from an accepted
    // friend, a followed user or the peer of a joined direct chat; opening a wall reads it and takes nothing.
    // Any other waits for the user in the chat list.
    static bool _mayAcceptInvitationInBackground(const platform::matrix::Room& room);
    // A social room the chat list leaves out: one the social screens show and let the user leave, or an
    // invitation taken in the background. Any other social room stays in the chat list to be left there.
    static bool isSocialRoomKeptFromChats(const platform::matrix::Room& room);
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
    QCoro::Task<void> setMyBirthdayHidden(bool hidden); // raises when the choice could not be stored
    bool isMyBirthdayHidden();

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
    // The post with the deployment's rewrites of legacy wording applied.
    static PostDto withLegacyPhraseRewrites(const PostDto& post);
    static QSet<QString> loadDeletedCommentIdsFromAccountData();

    // --- pages and group walls
    // A room the client has, else the user's own page record; none otherwise.
    std::optional<SocialPageSummary> getSocialPageSummary(const QString& roomId);
    // Administered pages first, then by lower-cased name; the query matches name, topic and category label.
    std::vector<SocialPageSummary> getJoinedSocialPages(const QString& query = QString());
    // The joined pages, then the pages of one directory request.
    QCoro::Task<std::vector<SocialPageSummary>> discoverPublicSocialPages(QString searchText);
    QCoro::Task<bool> followOrJoinSocialPage(QString roomId);
    QCoro::Task<bool> leaveSocialPage(QString roomId);
    // The new room id; refusals as SocialDeletionException, the homeserver's errors as they came.
    QCoro::Task<QString> createSocialPage(SocialPageRequest request);
    QCoro::Task<void> updateSocialPageOrWallConfig(SocialPageSettings settings);
    QCoro::Task<void> setMemberSocialRole(QString roomId, QString userId, int powerLevel);
    // How many invitations went through.
    QCoro::Task<int> inviteMembersToSocialRoom(QString roomId, QStringList userIds);
    QCoro::Task<QList<MatrixProfile>> loadGroupRoomMembers(QString roomId, bool includeSelf = true);
    QCoro::Task<bool> joinPublicCompanyFeed();
    QCoro::Task<bool> leavePublicCompanyFeed();
    // "social_page_" + slug of the name + "_" + the creation time in ms modulo 100,000.
    static QString socialPageAliasLocalpart(const QString& name, qint64 createdAtMs);
    static Json buildSocialPagePowerLevels(const std::string& creatorId, const QStringList& editorIds,
                                           const SocialPageConfig& config);
    static QString socialPageCategoryLabel(const QString& category);

    // --- friends and following
    // Invites the friend into the friends timeline, made first when missing; only then records and follows him.
    QCoro::Task<FriendSharingOutcome> acceptFriendSharing(QString friendId);
    // The friend leaves the friends timeline and its outbound session is discarded.
    QCoro::Task<FriendSharingOutcome> removeFriendSharing(QString friendId);
    // Whether the follow was recorded; joins that fail are skipped.
    QCoro::Task<bool> followUser(QString userId);
    // The id may be URL-encoded; fails when the record could not be written.
    QCoro::Task<void> unfollowUser(QString userId);
    // Joins and loads the rooms of a followed user's wall, only reads the members of another's; never fails.
    QCoro::Task<void> ensureUserPublicWallSynced(QString userId);
    QCoro::Task<void> ensureRoomHistoryLoaded(std::string roomId, int maxPages = 3, int pageSize = 80);
    // Joined group chats: no direct chats, spaces, social pages or other social rooms.
    std::vector<platform::matrix::Room> getJoinedGroupRooms(const QString& query = QString());
    std::optional<platform::matrix::Room> _joinedLegacyFeedRoom();
    int getProfileFollowersCount(const QString& userId);
    // The users whose public walls known to this account the user is a member of.
    int getProfileFollowingCount(const QString& userId);
    int getProfileLikesCount(const QString& userId);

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
    // A story's "gradient:" card as it is, else its picture or video at the homeserver, its "#" marks kept.
    static std::optional<QString> storyMediaUrl(const QString& raw);
    static bool isVideoMediaUrl(const std::optional<QString>& url, const std::optional<QString>& mediaType = std::nullopt);
    static bool isDocumentMediaUrl(const std::optional<QString>& url, const std::optional<QString>& mediaType);
    // The attachments at their homeserver addresses, each address once; unusable addresses dropped.
    static QList<SocialFileAttachment> collectAttachments(const QList<SocialFileAttachment>& files);

    // --- names and pictures of people, from what the client already holds
    std::optional<QString> getCachedDisplayName(const QString& userId);
    std::optional<QString> getCachedAvatarUrl(const std::optional<QString>& userId);
    // Never empty; may ask rooms for members in the background.
    QString resolveUserDisplayName(const QString& userId);

    // --- publishing and editing posts
    // The post as published, its id the event id or, for a private post, the local "post_" id.
    QCoro::Task<PostDto> publishPost(PostPublication publication);
    static bool canUserPostToSocialWall(const QString& roomId);
    // Sends an edit of the user's own published post with the post's full new content.
    QCoro::Task<void> editPublicPost(QString eventId, QString roomId, PostDto post);
    // Whether a kept post of that id was replaced; the list is rewritten either way.
    QCoro::Task<bool> updatePersonalPostInAccountData(PostDto post);

    // --- comments
    // The two layers of an "app.social.comment" event: the comment flat, then nested as before.
    static ModelJson buildPureCommentContent(const CommentContentInput& input);
    // The new comment's event id, a local "cmt_" id when no room holds the post; raises when every send failed.
    QCoro::Task<std::optional<QString>> addComment(QString postId, std::optional<QString> replyToCommentId,
                                                   std::optional<QString> roomHint, QString text,
                                                   CommentExtras extras = {});
    // A room event's edit goes to its room first and to the account copy only once the room took it;
    // an edit that no room took fails toward the caller and changes nothing.
    QCoro::Task<void> editComment(QString postId, std::optional<QString> roomHint, PostComment comment);
    QCoro::Task<SocialDeletionResult> deleteComment(QString authorId, QString commentId, std::optional<QString> roomHint);
    // The cache changes at once; the write is queued and its failure logged.
    QCoro::Task<void> saveCommentToAccountData(PostComment comment);
    QCoro::Task<void> removeCommentFromAccountData(QString commentId);

    // --- reactions
    // Raises when no room holds the target, or the take-back or the send failed.
    QCoro::Task<void> sendReaction(QString key, QString targetEventId, SocialReactionHints hints = {});
    // Who reacted to the post with which key, in the order the last timeline sync recorded them.
    PostComment::ReactionsByUsers getPostReactors(const QString& postId) const;

    // --- poll votes and event answers: control reactions on the post event
    // Choosing the chosen option withdraws it; in a single-answer poll another option moves the vote.
    // Fails when the answer could not be recorded, so the feed can take its optimistic change back.
    QCoro::Task<void> votePollOption(bool allowsMultipleAnswers, int optionIndex, QString postId,
                                     std::optional<QString> roomHint);
    // One answer per user: the same answer again withdraws it, another replaces it.
    QCoro::Task<void> rsvpEvent(QString postId, std::optional<QString> roomHint, QString answer);
    static QString buildPollVoteKey(int optionIndex);
    static QString buildEventRsvpKey(const QString& answer);

    // --- stories
    // The event id of the story, sent to the own story room, else the own public timeline.
    QCoro::Task<QString> publishStory(std::optional<QString> caption, QString mediaUrl);
    // The content of an "app.social.story" event, seen for 24 hours.
    static ModelJson buildPureStoryContent(const StoryContentInput& input);
    // Redacts the user's own story wherever it is; another user's story, or a redaction a room refused, raises.
    QCoro::Task<void> deleteStory(std::optional<QString> authorId, QString storyId);

    // --- timeline: every joined social room read into one picture of posts, stories, comments and notifications
    // Deep runs also ask the first six social rooms for older events, each room at most once a minute.
    QCoro::Task<MatrixSocialTimelineData> syncTimeline(bool deepHistory = false);
    QDateTime lastHistoryRequestAt(const QString& roomId) const { return _lastHistoryRequestAt.value(roomId); }
    // Up to that many events older than the runs read of the room, from the store, else from the server; later
    // runs read them too. False when the room has nothing older.
    QCoro::Task<bool> requestRoomHistory(std::string roomId, int events);
    void setRoomEventWindowForTesting(int events) { _historyReach.setWindowForTesting(events); }
    // False while the user left the company feed, whatever rooms remain.
    bool isPublicCompanyFeedJoined();
    static std::vector<PostDto> loadSavedPostsFromAccountData();
    static bool isStoryEvent(const platform::matrix::StoredEvent& event);
    static ModelJson extractStoryData(const platform::matrix::StoredEvent& event);
    // Comments, reactions, votes, answers and edits of one room with their notifications; false without social content.
    bool interpretSocialRoom(SocialRoomScan& scan, SocialTimelineRun& run);
    // Redactions that hide an event of this very room: by its sender or someone who may redact there.
    static void readRedactions(const SocialRoomScan& scan, SocialTimelineRun& run);
    // The room's stories and posts, after its interpretation.
    void assembleSocialRoom(const SocialRoomScan& scan, SocialTimelineRun& run);
    // The name an author is shown under; vouched unless it is only what another member's content calls him.
    struct AuthorName {
        QString text;
        bool vouched = true;
    };
    AuthorName resolveAuthorName(const platform::matrix::Room& room, const QString& userId,
                                 const std::optional<QString>& candidate, SocialTimelineRun& run);
    std::optional<QString> resolveAuthorAvatar(const platform::matrix::Room& room, const QString& userId,
                                               const std::optional<QString>& candidate, SocialTimelineRun& run);
    // At most five per run, never awaited; results serve later runs.
    void scheduleProfileFetchIfNeeded(const QString& userId, SocialTimelineRun& run);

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
