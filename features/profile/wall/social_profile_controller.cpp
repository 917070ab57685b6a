/*
 * Gathers what one user's profile wall shows: posts picked from the feed, presence, the fetched
 * profile and the loaded texts, with getters that derive the rest on each read. Setting the user
 * id, or else the first turn of the event loop, runs start(), which clears the old texts,
 * subscribes and launches the loads. Every start raises a generation number that the coroutines
 * carry; after a wait they compare it, and check that the object still lives, before they touch
 * its state. New state is announced through changed, on which bindings read the getters again.
 */
#include "features/profile/wall/social_profile_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/admin_providers.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/presence/presence_formatter.h"
#include "core/services/guarded_zone.h"
#include "core/utils/post_link.h"
#include "features/profile/wall/actions/cover_photos.h"
#include "features/profile/wall/legacy_profile_keys.h"
#include "features/profile/wall/wall_about_rows.h"
#include "features/profile/wall/wall_cover_source.h"
#include "features/profile/wall/wall_profile_loader.h"
#include "features/profile/wall/wall_rooms.h"
#include "features/profile/wall/wall_user_match.h"
#include "platform/plugins/process_memory.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/avatar/veska_avatar.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QQmlEngine>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace tessaly::features::profile {
namespace {

using core::MatrixSocialService;

// The last resort of bio(), when neither the service nor the loaded text has one.
const QString kDefaultBio = QStringLiteral("✨ Kết nối và chia sẻ giá trị tích cực mỗi ngày | Tessaly@Orvex");
// Between a let-go posts tab and the collection of its cards, and again to the heap's trim.
constexpr int kPostCardsReleaseMs = 300;

std::optional<QUrl> signedInHomeserver()
{
    // A missing and an empty address both come back as none, so callers need one test only.
    const std::optional<QString> url = core::MatrixService::instance().homeserverUrl();
    if (!url || url->isEmpty())
        return std::nullopt;
    return QUrl(*url);
}

// The ids and pictures of the posts: what the lists of cards and tiles are made of.
QStringList shapeOf(const std::vector<core::PostDto>& posts)
{
    // A post "a" with pictures p and q gives the entry "a", p, q, joined by line breaks. A new id,
    // picture or order changes the result; a new like count or text does not.
    QStringList shape;
    for (const core::PostDto& post : posts)
        shape.append(post.id() + u'\n' + post.mediaUrls().join(u'\n'));
    return shape;
}

} // namespace

SocialProfileController::SocialProfileController(QObject* parent)
    : SocialProfileController(*platform::viewProviders(), parent)
{
}

SocialProfileController::SocialProfileController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // Connected first, so every binding that follows the change reads the rooms afresh, once.
    connect(this, &SocialProfileController::changed, this, [this] {
        // Has to run ahead of the bindings: a getter called before the reset would hand out the
        // list of the earlier state.
        friends_.reset();
        sharedGroups_.reset();
    });
    // Started once the creator had its chance to set the user id.
    QTimer::singleShot(0, this, [this] {
        // An id set before this turn has already run start(), and a second run would only repeat
        // the loads. With no id set, the wall opens as the signed-in user's own.
        if (!started_)
            start();
    });
}

SocialProfileController::~SocialProfileController() = default;

QString SocialProfileController::placeholderUserId()
{
    // QUrl finds a host only after a scheme and two slashes, so an unset variable and a bare host
    // name both end in the fallback. With the host h.example the result is "@user:h.example".
    QString host = QUrl(qEnvironmentVariable("TESSALY_PUBLIC_MATRIX_URL").trimmed()).host();
    if (host.isEmpty())
        host = QStringLiteral("matrix.org");
    return QStringLiteral("@user:") + host;
}

void SocialProfileController::setUserId(const QString& userId)
{
    // The same id is ignored only once started; before that even an empty id, equal to the initial
    // value, has to run start().
    if (started_ && userId == userId_)
        return;
    userId_ = userId;
    Q_EMIT userIdChanged();
    start();
}

void SocialProfileController::start()
{
    started_ = true;
    ++generation_;
    // Nothing of the earlier user may show while the new loads run. The posts and the presence are
    // not cleared here because followFeed() and followPresence() replace them below.
    localCover_.clear();
    localBio_.clear();
    localWorkStatus_.clear();
    contactInfo_.clear();
    profile_.reset();
    // The listener compares with this number, so a call that brings the same revision loads
    // nothing.
    lastRevision_ = providers_.read(core::ownProfileRevisionProvider).value();
    revisionSubscription_ = providers_.listen(core::ownProfileRevisionProvider, [this](auto& revision) {
        if (revision.value() == lastRevision_)
            return;
        lastRevision_ = revision.value();
        // A new revision concerns the signed-in user's profile, so on another's wall it is noted
        // without a load.
        if (isMe())
            loadProfileData();
    });
    followFeed();
    followPresence();
    loadProfileData();
    // Once the first frame is up, like a page that was just shown.
    QTimer::singleShot(0, this, [self = QPointer(this), generation = generation_] {
        // The id may be set again before this turn comes; only the newest start may bring its wall
        // in.
        if (self && self->generation_ == generation)
            core::spawn(self->bringWallIn(generation));
    });
    Q_EMIT changed();
}

void SocialProfileController::followFeed()
{
    // Serves the subscription and is also run once by hand below, so the wall is filled without
    // waiting for the feed to change.
    auto take = [this](core::FeedNotifier& feed) {
        const QString viewed = viewedUserId();
        QStringList ids{viewed};
        if (isMe())
            ids.append(currentUserId());
        const QString server = ownServer();
        std::vector<core::PostDto> posts;
        // Ids already taken from the feed. A post present in both lists is kept once, as the
        // feed's copy.
        QSet<QString> taken;
        for (const core::PostDto& post : feed.state().posts) {
            if (isWallPost(post, ids, server)) {
                taken.insert(post.id());
                posts.push_back(post);
            }
        }
        // Another's wall read without joining adds what the feed lacks, in its place by time.
        const std::size_t fromFeed = posts.size();
        // The own wall gets an empty list here and so consists of feed posts alone.
        for (const core::PostDto& post : isMe() ? QList<core::PostDto>() : feed.state().readWallPosts) {
            if (isWallPost(post, ids, server) && !taken.contains(post.id()))
                posts.push_back(post);
        }
        // Without additions the feed's own order stands. Otherwise the newest come first, and the
        // stable sort keeps posts of equal time as collected, those of the feed ahead.
        if (posts.size() > fromFeed) {
            std::stable_sort(posts.begin(), posts.end(), [](const core::PostDto& a, const core::PostDto& b) {
                return a.createdAt().dateTime() > b.createdAt().dateTime();
            });
        }
        // Must be compared before the move below overwrites the old posts. When a like takes a
        // post from 4 to 5, the shape stays equal: postsChanged is not sent, while changed still
        // updates the totals.
        const bool listChanged = shapeOf(posts) != shapeOf(wallPosts_);
        wallPosts_ = std::move(posts);
        if (listChanged)
            Q_EMIT postsChanged();
        Q_EMIT changed();
    };
    feedSubscription_ = providers_.listen(core::feedProvider, take);
    take(providers_.read(core::feedProvider));
}

void SocialProfileController::followPresence()
{
    presence_.reset();
    auto take = [this](core::UserPresenceNotifier& holder) {
        // A holder without data leaves none, which presenceKind() gives as unknown and
        // presenceLabel() as unknown while loading.
        presence_ = holder.value().hasData() ? holder.value().value : std::nullopt;
        Q_EMIT changed();
    };
    const QString viewed = viewedUserId();
    presenceSubscription_ = providers_.listen(core::userPresencePresentationProvider(viewed), take);
    take(providers_.read(core::userPresencePresentationProvider(viewed)));
}

bool SocialProfileController::isMe() const
{
    // An empty id means the own wall even without a session. A given id has to equal the signed-in
    // one exactly, so without a session it counts as another's.
    if (userId_.isEmpty())
        return true;
    const std::optional<QString> me = core::MatrixService::instance().userId();
    return me && *me == userId_;
}

QString SocialProfileController::currentUserId() const
{
    return core::MatrixService::instance().userId().value_or(placeholderUserId());
}

QString SocialProfileController::viewedUserId() const
{
    return isMe() ? currentUserId() : userId_;
}

QString SocialProfileController::ownServer() const
{
    return serverOfUserId(currentUserId());
}

QString SocialProfileController::displayName() const
{
    // A name of blanks counts as missing, but a usable one is returned untrimmed. The fallback is
    // derived from the id, so it works before the profile has arrived.
    if (profile_ && profile_->displayName && !profile_->displayName->trimmed().isEmpty())
        return *profile_->displayName;
    return localpartName(viewedUserId());
}

QString SocialProfileController::avatarUrl() const
{
    return profile_ ? profile_->avatarUrl.value_or(QString()) : QString();
}

QString SocialProfileController::coverUrl() const
{
    // The local value wins here, the reverse of bio() and workStatus(), which ask the service
    // first. Clearing it lets the service's cover through again.
    if (!localCover_.isEmpty())
        return localCover_;
    return MatrixSocialService::instance().getCoverUrl(viewedUserId());
}

QString SocialProfileController::legacyKeyUser() const
{
    // The placeholder id is deliberately not used: without a session the own wall's keys end in an
    // empty id.
    return isMe() ? core::MatrixService::instance().userId().value_or(QString()) : userId_;
}

WallCoverSource SocialProfileController::cover() const
{
    // The stored preference has to hold the very same string, so a path that came from elsewhere
    // does not qualify. On another's wall the preference is not even read.
    const QString cover = coverUrl();
    // A file is shown only as this device's own legacy cover.
    const bool deviceCover =
        isMe() && !cover.isEmpty() && readLegacyProfileText(LegacyProfileText::cover, legacyKeyUser()) == cover;
    return resolveWallCover(cover, deviceCover, CoverPhotoSettings::deployed().base, signedInHomeserver());
}

QString SocialProfileController::coverKind() const
{
    return cover().kind;
}

QString SocialProfileController::coverSource() const
{
    return cover().source;
}

QString SocialProfileController::bio() const
{
    // While the service has a bio, a text given to setLocalBio() is kept but not shown.
    if (const QString service = MatrixSocialService::instance().getUserBio(viewedUserId()); !service.isEmpty())
        return service;
    return localBio_.isEmpty() ? kDefaultBio : localBio_;
}

QString SocialProfileController::workStatus() const
{
    if (const QString service = MatrixSocialService::instance().getWorkStatus(viewedUserId()); !service.isEmpty())
        return service;
    // There is no default as for the bio, so the result may be empty.
    return localWorkStatus_;
}

QVariantMap SocialProfileController::contactInfo() const
{
    QVariantMap map;
    for (auto it = contactInfo_.cbegin(); it != contactInfo_.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QVariantMap SocialProfileController::identity() const
{
    return resolveCorporateIdentity(readContactSources(contactInfo_, viewedUserId()), displayName()).toVariantMap();
}

QStringList SocialProfileController::wallPostIds() const
{
    QStringList ids;
    for (const core::PostDto& post : wallPosts_)
        ids.append(post.id());
    return ids;
}

// Only what the viewed user wrote in public goes to the AI provider: posts that merely mention
// them, and friends-only posts, stay on this device.
QStringList SocialProfileController::recentPostTexts() const
{
    const QString viewed = viewedUserId();
    const QString server = ownServer();
    QStringList texts;
    for (const core::PostDto& post : wallPosts_) {
        // Counts texts kept, not posts visited: if the first two of five posts are friends-only,
        // the loop goes on and can still take the other three.
        if (texts.size() == 3)
            break;
        // A match on either of the author's two ids is enough.
        const bool written = isUserMatch(post.author().id(), viewed, server) || isUserMatch(post.author().matrixId(), viewed, server);
        if (written && post.visibility() == core::PostVisibility::PUBLIC && !post.content().trimmed().isEmpty())
            texts.append(post.content());
    }
    return texts;
}

QVariantList SocialProfileController::wallMedia() const
{
    QVariantList media;
    const QString me = currentUserId();
    const QString server = ownServer();
    for (const core::PostDto& post : wallPosts_) {
        // False for every post on another's wall, and on the own wall for posts by others, so
        // their local paths get no source.
        const bool ownPost = isMe() && (isUserMatch(post.author().id(), me, server)
                                        || isUserMatch(post.author().matrixId(), me, server));
        for (const QString& entry : post.mediaUrls()) {
            // An entry that may not be loaded is still listed, with an empty source. The file flag
            // goes by the prefix alone and says nothing about whether the file exists.
            media.append(QVariantMap{{QStringLiteral("entry"), entry},
                                     {QStringLiteral("source"), pictureSource(entry, ownPost)},
                                     {QStringLiteral("file"), !entry.startsWith(QLatin1String("mxc://"))
                                                                  && !entry.startsWith(QLatin1String("http"))}});
        }
    }
    return media;
}

QString SocialProfileController::pictureSource(const QString& entry, bool ownEntry) const
{
    if (entry.startsWith(QLatin1String("mxc://")))
        return entry;
    if (entry.startsWith(QLatin1String("http"))) {
        const std::optional<QUrl> homeserver = signedInHomeserver();
        // A web address passes only if it reads as media of the signed-in homeserver. Any other
        // host, or having no session, gives an empty string, so nothing is requested from there.
        return homeserver && widgets::VeskaAvatar::homeserverMediaMxc(entry, *homeserver) ? entry : QString();
    }
    // A directory, or a file deleted since, gives an empty string instead of an address that
    // cannot load.
    if (ownEntry && QFileInfo(entry).isFile())
        return QUrl::fromLocalFile(entry).toString();
    return {};
}

QString SocialProfileController::viewerSource(const QString& entry) const
{
    if (entry.startsWith(QLatin1String("mxc://")))
        return core::MatrixService::instance().mxcToHttpUrl(entry);
    // Passing false shuts out local paths even on the own wall.
    return pictureSource(entry, false);
}

bool SocialProfileController::feedLoading() const
{
    return providers_.read(core::feedProvider).state().isLoading;
}

int SocialProfileController::likesTotal() const
{
    // Summed in 64 bits and narrowed only on return. With 10 likes on the profile and posts with 3
    // and 4, the total is 17; posts not on the wall yet are not counted.
    qint64 total = MatrixSocialService::instance().getProfileLikesCount(viewedUserId());
    for (const core::PostDto& post : wallPosts_)
        total += post.likesCount();
    return int(total);
}

int SocialProfileController::followersCount() const
{
    return MatrixSocialService::instance().getProfileFollowersCount(viewedUserId());
}

int SocialProfileController::followingCount() const
{
    return MatrixSocialService::instance().getProfileFollowingCount(viewedUserId());
}

QVariantList SocialProfileController::friends() const
{
    // Filled on the first read after a change and emptied by the constructor's listener. The
    // optional tells an empty list from one not read yet, so a user without friends does not cause
    // a rebuild on every read.
    if (!friends_) {
        const QString me = currentUserId();
        friends_ = friendEntries(directRoomSources(me), me, [](const QString& id) {
            return MatrixSocialService::instance().getCachedAvatarUrl(id);
        });
    }
    return *friends_;
}

int SocialProfileController::friendsCount() const
{
    // Counts direct-message rooms without filling friends_; it is 0 as long as there is no room
    // service.
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms ? int(rooms->getRooms(core::RoomListFilter::directMessages).size()) : 0;
}

QVariantList SocialProfileController::sharedGroups() const
{
    // sharedGroupCount(), and through it both overview texts, read this same cached list.
    if (!sharedGroups_) {
        sharedGroups_ = sharedGroupEntries(MatrixSocialService::instance().getJoinedGroupRooms(), viewedUserId(),
                                           isMe(), ownServer());
    }
    return *sharedGroups_;
}

bool SocialProfileController::following() const
{
    const QString viewed = viewedUserId();
    // Either source is enough: the feed's state or the social service.
    return providers_.read(core::feedProvider).state().followingUserIds.contains(viewed)
        || MatrixSocialService::isFollowingUser(viewed);
}

bool SocialProfileController::friendSharing() const
{
    return providers_.read(core::feedProvider).state().connectedFriendIds.contains(viewedUserId());
}

int SocialProfileController::presenceKind() const
{
    return int(presence_ ? presence_->kind : core::PresenceKind::unknown);
}

QDateTime SocialProfileController::presenceLastActive() const
{
    // An invalid QDateTime stands for no known activity.
    return presence_ && presence_->lastActive ? *presence_->lastActive : QDateTime();
}

QString SocialProfileController::presenceLabel() const
{
    const core::PresencePresentation presence =
        presence_.value_or(core::PresencePresentation::unknown(core::PresenceUnknownReason::loading));
    // Worded against the current time, so a bound label is only as fresh as the last changed
    // signal.
    return core::PresenceFormatter::format(presence, QDateTime::currentDateTime()).label;
}

QString SocialProfileController::matrixServer() const
{
    const QString viewed = viewedUserId();
    // A bare localpart has no colon and gets the default domain; "@an:h.example" gives
    // "h.example".
    const qsizetype colon = viewed.lastIndexOf(u':');
    return colon >= 0 ? viewed.mid(colon + 1) : MatrixSocialService::settings().defaultHomeserverDomain;
}

QString SocialProfileController::profileLink() const
{
    return core::publicWebBaseUrl() + QStringLiteral("/#/user/") + core::encodePostIdSegment(userId_);
}

WallAboutFacts SocialProfileController::aboutFacts() const
{
    // Filled by position: the order has to follow WallAboutFacts. Four neighbouring values are
    // strings, so swapping two of them could go unnoticed by the compiler.
    return {identity(), displayName(), workStatus(), presenceLabel(), matrixServer(), isMe()};
}

QVariantList SocialProfileController::aboutRows() const
{
    return wallAboutRows(aboutFacts(), false);
}

QVariantList SocialProfileController::aboutCardRows() const
{
    return wallAboutRows(aboutFacts(), true);
}

QString SocialProfileController::aboutOverview() const
{
    return wallAboutOverview(aboutFacts(), wallPostCount(), sharedGroupCount());
}

QString SocialProfileController::overviewParagraph() const
{
    return wallOverviewParagraph(aboutFacts(), wallPostCount(), sharedGroupCount());
}

void SocialProfileController::copyProfileLink(QQuickItem* view) const
{
    QGuiApplication::clipboard()->setText(profileLink());
    // The link is on the clipboard by now; without a snack bar host near the view only the message
    // is left out.
    if (auto* host = widgets::SnackBarMessenger::nearest(view)) {
        widgets::SnackBarRequest request;
        request.message = QStringLiteral("Đã sao chép liên kết trang cá nhân!");
        request.duration = std::chrono::seconds(4);
        host->showSnackBar(std::move(request));
    }
}

void SocialProfileController::setLocalBio(const QString& text)
{
    // Changes this object's copy alone: nothing is saved here, and the next load replaces it. The
    // same holds for the work status below.
    localBio_ = text;
    Q_EMIT changed();
}

void SocialProfileController::setLocalWorkStatus(const QString& text)
{
    localWorkStatus_ = text;
    Q_EMIT changed();
}

void SocialProfileController::setLocalCoverUrl(const QString& text)
{
    localCover_ = text;
    Q_EMIT changed();
}

void SocialProfileController::loadProfileData()
{
    // The name and avatar are asked again with every load: an edit changes them.
    core::spawn(fetchProfile(generation_));
    // Runs beside fetchProfile(), not after it. The two may finish in either order, as they write
    // different fields.
    core::spawn(load(generation_));
}

void SocialProfileController::refreshWall()
{
    core::spawn(refresh(generation_));
}

void SocialProfileController::releasePostCards()
{
    // Once the cards' own deletes have run, the collection lets go of what the engine held for
    // them; the trim waits in turn for the deletes the collection queued.
    QTimer::singleShot(kPostCardsReleaseMs, this, [this] {
        // Without a QML engine the collection is skipped, and the trim still runs.
        if (QQmlEngine* engine = qmlEngine(this))
            engine->collectGarbage();
        // Counted from the collection, so the trim comes about 600 ms after the call.
        QTimer::singleShot(kPostCardsReleaseMs, this, [] { plugins::releaseFreedMemory(); });
    });
}

QCoro::Task<void> SocialProfileController::load(int generation)
{
    // Taken before the wait, while the object surely lives; afterwards its members may be reached
    // only once this pointer has been checked.
    QPointer self(this);
    const WallProfileTexts texts = co_await loadWallProfileTexts(legacyKeyUser(), isMe());
    if (!self || self->generation_ != generation)
        co_return;
    self->apply(texts);
}

void SocialProfileController::apply(const WallProfileTexts& texts)
{
    localBio_ = texts.bio;
    localWorkStatus_ = texts.workStatus;
    contactInfo_ = texts.contactInfo;
    // The texts above are replaced even by empty ones, the cover only by a non-empty one. A cover
    // set through setLocalCoverUrl() therefore outlives a load that finds none.
    if (texts.cover && !texts.cover->isEmpty())
        localCover_ = *texts.cover;
    Q_EMIT changed();
    // Sent after changed, so that directly connected bindings are already up to date when a
    // listener reacts.
    Q_EMIT profileDataLoaded();
}

QCoro::Task<void> SocialProfileController::fetchProfile(int generation)
{
    QPointer self(this);
    auto& session = core::MatrixService::instance();
    std::optional<core::MatrixProfile> profile;
    // An empty userId_ always takes this branch, so getUserProfile() is not asked for an empty id.
    if (isMe())
        profile = co_await session.getCurrentUserProfile();
    else
        profile = co_await session.getUserProfile(userId_);
    if (!self || self->generation_ != generation)
        co_return;
    self->profile_ = std::move(profile);
    Q_EMIT self->changed();
}

QCoro::Task<void> SocialProfileController::bringWallIn(int generation)
{
    QPointer self(this);
    // The own wall refreshes the feed, another's syncs that user's wall. Both then load the texts
    // again, since the load begun by start() may have finished before the sync did.
    if (isMe()) {
        co_await providers_.read(core::feedProvider).refresh();
        if (self && self->generation_ == generation)
            co_await self->load(generation);
        co_return;
    }
    // A copy, because userId_ may be set anew while the sync is under way.
    const QString userId = userId_;
    if (userId.isEmpty())
        co_return;
    co_await providers_.read(core::feedProvider).syncUserWall(userId);
    if (!self || self->generation_ != generation)
        co_return;
    co_await self->load(generation);
    // load() was a further wait, so the generation has to be checked once more.
    if (self && self->generation_ == generation)
        self->requestGroupMembers();
}

void SocialProfileController::requestGroupMembers()
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms)
        return;
    for (const platform::matrix::Room& room : MatrixSocialService::instance().getJoinedGroupRooms()) {
        // The values go in as parameters, not captures: a coroutine keeps its parameters in its
        // frame, while captures would vanish with the lambda object at the end of this statement.
        core::spawn([](QPointer<SocialProfileController> self, int generation, QString roomId,
                       core::MatrixRoomService* service) -> QCoro::Task<void> {
            try {
                co_await service->getRoomMembers(roomId);
            } catch (const std::exception&) {
                // Ends the task of this room alone; the others go on.
                co_return;
            }
            // The returned members are not used here. The signal empties the cached groups, so the
            // next read builds them from the rooms again; rooms report one by one, and three rooms
            // can send three signals.
            if (self && self->generation_ == generation)
                Q_EMIT self->changed();
        }(QPointer(this), generation_, QString::fromStdString(room.id()), rooms));
    }
}

QCoro::Task<void> SocialProfileController::refresh(int generation)
{
    QPointer self(this);
    // Syncs the viewed user's wall even when it is the own one, where bringWallIn() refreshes the
    // feed, and does not ask for group members.
    co_await providers_.read(core::feedProvider).syncUserWall(viewedUserId());
    if (self && self->generation_ == generation)
        co_await self->load(generation);
}

} // namespace tessaly::features::profile
