/*
 * Turns the feed notifier's state into rows and flags for the page, and sends the page's actions
 * back to that notifier. Story groups, strips and posts are rebuilt by follow() on a new state,
 * while filter, sort mode and badge are read live through feed(). Actions therefore store no
 * result here: they change the notifier, and the change returns through the subscription. Joining,
 * leaving, refreshing and loading the profile run as coroutines that check a QPointer after each
 * wait, since the page can close meanwhile.
 */
#include "features/social/screens/feed_screen_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/l10n/app_localizations.h"
#include "core/social/matrix_social_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/social/models/story_visuals.h"
#include "features/social/providers/feed_strip_source.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

struct FilterChip {
    const char* key;
    const char* label;
};

constexpr FilterChip kFilterChips[] = {
    {"ALL", "Tất cả"},           {"COMPANY", "🏢 Công ty"},  {"PAGES", "📄 Trang"},
    {"GROUPS", "💬 Tường nhóm"}, {"FRIENDS", "👥 Bạn bè"}, {"MY_POSTS", "📝 Của tôi"},
};

} // namespace

FeedScreenController::FeedScreenController(QObject* parent)
    : FeedScreenController(*platform::viewProviders(), parent)
{
}

FeedScreenController::FeedScreenController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    // languageCode_ starts empty, so this first call passes the equality test and fills the title.
    setLanguageCode(u"vi"_s);
    feed_ = providers.listen(core::feedProvider, [this](auto&) { follow(); });
    // A background action the server refused (a reaction taken back) says why.
    connect(&feed(), &core::FeedNotifier::actionFailed, this,
            [this](const QString& message) { showSnackBar(message, Tone::error); });
    // Fills the rows from the state already held, so the page has content before any later change.
    follow();
    loadComposerProfile();
}

core::FeedNotifier& FeedScreenController::feed() const
{
    return providers().read(core::feedProvider);
}

void FeedScreenController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    title_ = core::lookupL10n(core::resolveL10nLanguage(code))->text(core::l10n::Label::feed);
    Q_EMIT labelsChanged();
}

QVariantList FeedScreenController::filters()
{
    QVariantList chips;
    for (const FilterChip& chip : kFilterChips)
        chips << QVariantMap{{u"key"_s, QString::fromLatin1(chip.key)}, {u"label"_s, QString::fromUtf8(chip.label)}};
    return chips;
}

QString FeedScreenController::currentUserId() const
{
    return feed().me();
}

// Rebuilds everything derived from the state, then emits changed() once at the end, so that
// bindings never read a half-built set. storyGroups_ and storyGroupIds_ grow together: index 2 in
// one is the same author as index 2 in the other, which openStoryGroup() relies on.
void FeedScreenController::follow()
{
    const QString me = currentUserId();
    storyGroups_.clear();
    storyGroupIds_.clear();
    for (const std::vector<core::StoryItem>& group : groupStoriesByAuthor(feed().state().stories, me)) {
        QStringList ids;
        bool allViewed = true;
        for (const core::StoryItem& story : group) {
            ids << story.id;
            // One unviewed story is enough to make the group unviewed: true, false, true gives
            // false.
            allViewed = allViewed && story.isViewed;
        }
        // Needs a non-empty group, so the grouping must not yield empty ones.
        const core::StoryItem& first = group.front();
        storyGroups_ << QVariantMap{{u"key"_s, first.authorId.isEmpty() ? first.authorName : first.authorId},
                                    {u"first"_s, storyRow(first, me)},
                                    {u"count"_s, int(group.size())},
                                    {u"allViewed"_s, allViewed}};
        storyGroupIds_ << ids;
    }
    readStrips();
    posts_.setPosts(feed().filteredPosts());
    Q_EMIT changed();
}

// Clears both strips but fills only the one the current filter shows, so under ALL both stay
// empty. It emits nothing: the caller must emit changed() afterwards.
void FeedScreenController::readStrips()
{
    pages_.clear();
    groups_.clear();
    auto& source = providers().read(feedStripSourceProvider);
    if (showsPagesStrip()) {
        for (const core::SocialPageSummary& page : source.joinedPages())
            pages_ << QVariantMap{
                {u"roomId"_s, page.roomId},
                {u"name"_s, page.name},
                {u"avatarUrl"_s, page.avatarUrl.value_or(QString())},
                {u"category"_s, core::MatrixSocialService::socialPageCategoryLabel(page.config.category)},
                {u"followers"_s, QString::number(page.memberCount) + u" người theo dõi"_s}};
    }
    if (showsGroupsStrip()) {
        for (const FeedGroupEntry& group : source.joinedGroups())
            groups_ << QVariantMap{{u"roomId"_s, group.roomId},
                                   {u"name"_s, group.name},
                                   {u"avatarUrl"_s, group.avatarUrl},
                                   {u"members"_s, QString::number(group.memberCount) + u" thành viên"_s}};
    }
}

void FeedScreenController::reloadStrips()
{
    readStrips();
    Q_EMIT changed();
}

QString FeedScreenController::currentFilter() const
{
    return feed().state().currentFilter;
}

QString FeedScreenController::sortMode() const
{
    return feed().state().sortMode;
}

// 0 and below give an empty text, 9 gives "9", 10 gives "9+".
QString FeedScreenController::badgeFor(int unread)
{
    if (unread <= 0)
        return {};
    return unread > 9 ? u"9+"_s : QString::number(unread);
}

QString FeedScreenController::bellBadge() const
{
    return badgeFor(feed().unreadNotificationsCount());
}

bool FeedScreenController::isPublicFeedJoined() const
{
    return feed().state().isPublicFeedJoined;
}

bool FeedScreenController::showsOptInBanner() const
{
    const core::FeedState& state = feed().state();
    return !state.isPublicFeedJoined && !state.isOptInDismissed;
}

// Placeholders show only while loading with no posts at all. If 20 posts are held and the filter
// matches none, the page is Empty even during a load.
int FeedScreenController::bodyMode() const
{
    const core::FeedState& state = feed().state();
    // The loading test reads all posts, not the filtered ones.
    if (state.isLoading && state.posts.empty())
        return Placeholders;
    return feed().filteredPosts().empty() ? Empty : Posts;
}

bool FeedScreenController::showsPagesStrip() const
{
    const QString& filter = feed().state().currentFilter;
    return filter == u"PAGES" || filter == u"COMPANY";
}

bool FeedScreenController::showsGroupsStrip() const
{
    return feed().state().currentFilter == u"GROUPS";
}

void FeedScreenController::setFilter(const QString& key)
{
    feed().setFilter(key);
}

// Any mode other than RANKED, including an unknown one, goes to RANKED.
void FeedScreenController::toggleSortMode()
{
    feed().setSortMode(sortMode() == u"RANKED" ? u"LATEST"_s : u"RANKED"_s);
}

void FeedScreenController::dismissOptInBanner()
{
    try {
        feed().dismissOptInBanner();
    } catch (const std::exception& error) {
        showSnackBar(widgets::shownError(std::current_exception()), Tone::error);
    }
}

void FeedScreenController::joinCompanyFeed(bool fromBanner)
{
    core::spawn(runJoin(fromBanner));
}

QCoro::Task<void> FeedScreenController::runJoin(bool fromBanner)
{
    // The controller may be destroyed during the wait, so no member may be touched after it until
    // this pointer is tested.
    QPointer<FeedScreenController> self(this);
    QString failure;
    try {
        co_await feed().joinPublicCompanyFeed();
    } catch (const std::exception& error) {
        // Only the text is kept here, because the snack bar may be shown only after the check on
        // self. An empty failure counts as success.
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure.isEmpty())
        showSnackBar(u"Không thể tham gia Bảng tin: "_s + failure, Tone::error);
    else
        showSnackBar(fromBanner ? u"Chào mừng bạn đến với Bảng tin Nội bộ Orvex!"_s
                                : u"Đã tham gia Bảng tin Nội bộ Orvex"_s,
                     Tone::success);
}

void FeedScreenController::leaveCompanyFeed()
{
    core::spawn(runLeave());
}

QCoro::Task<void> FeedScreenController::runLeave()
{
    QPointer<FeedScreenController> self(this);
    co_await feed().leavePublicCompanyFeed();
    if (self)
        showSnackBar(u"Đã rời khỏi Bảng tin Nội bộ Orvex"_s);
}

// Syncs without setting refreshing_, so unlike a pull it does not report a running refresh to the
// page.
void FeedScreenController::appeared()
{
    feed().markFeedAsSeen();
    core::spawn(feed().refresh());
}

void FeedScreenController::pullToRefresh()
{
    // A second pull during a running refresh is ignored, so runRefresh() has a single owner of the
    // flag.
    if (refreshing_)
        return;
    feed().markFeedAsSeen();
    core::spawn(runRefresh());
}

QCoro::Task<void> FeedScreenController::runRefresh()
{
    QPointer<FeedScreenController> self(this);
    refreshing_ = true;
    Q_EMIT refreshingChanged();
    co_await feed().refresh();
    if (!self)
        co_return;
    refreshing_ = false;
    Q_EMIT refreshingChanged();
}

QStringList FeedScreenController::openStoryGroup(int index)
{
    if (index < 0 || index >= storyGroupIds_.size())
        return {};
    // A copy, not a reference: marking a story can produce a new state, and follow() then clears
    // storyGroupIds_ while this loop is still running.
    const QStringList ids = storyGroupIds_.at(index);
    for (const QString& id : ids)
        feed().markStoryAsViewed(id);
    return ids;
}

// Takes the cached profile first so the composer has a name at once, then fetches the current one
// if logged in.
void FeedScreenController::loadComposerProfile()
{
    if (const auto cached = feed().backend().cachedCurrentUserProfile()) {
        profileName_ = cached->displayName;
        profileAvatar_ = cached->avatarUrl;
    }
    if (feed().backend().isLoggedIn())
        core::spawn(runLoadProfile());
}

QCoro::Task<void> FeedScreenController::runLoadProfile()
{
    QPointer<FeedScreenController> self(this);
    std::optional<core::MatrixProfile> profile;
    try {
        profile = co_await feed().backend().currentUserProfile();
    } catch (const std::exception&) {
        // A failed fetch is silent and leaves the cached name and avatar in place.
        profile.reset();
    }
    if (!self || !profile)
        co_return;
    profileName_ = profile->displayName;
    profileAvatar_ = profile->avatarUrl;
    Q_EMIT composerChanged();
}

// Tries the profile name, then the cached display name, then a name derived from the user id with
// a fixed fallback. A name of only spaces counts as missing, but a usable one is returned
// untrimmed.
QString FeedScreenController::composerName() const
{
    const QString me = currentUserId();
    if (profileName_ && !profileName_->trimmed().isEmpty())
        return *profileName_;
    if (!me.isEmpty()) {
        if (const auto cached = feed().backend().cachedDisplayName(me))
            return *cached;
    }
    return core::DisplayNameSanitizer::cleanMatrixId(me, u"Thành viên"_s);
}

QString FeedScreenController::composerAvatarUrl() const
{
    if (profileAvatar_ && !profileAvatar_->isEmpty())
        return *profileAvatar_;
    const QString me = currentUserId();
    return me.isEmpty() ? QString() : feed().backend().cachedAvatarUrl(me).value_or(QString());
}

} // namespace tessaly::features::social
