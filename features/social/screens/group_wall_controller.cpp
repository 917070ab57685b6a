/*
 * Gathers the state of one wall's screen and runs its actions. Changes of the feed, the language,
 * the watched room or the inputs that affect the content all lead to rebuild(), which reads
 * everything again and then emits the signals; the getters only format what it stored. Refresh,
 * follow and stop-following run as spawned coroutines that check through a QPointer whether the
 * controller still exists after a wait.
 */
#include "features/social/screens/group_wall_controller.h"

#include "core/l10n/locale_provider.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/social/screens/group_wall_feed.h"
#include "features/social/screens/group_wall_texts.h"

#include <QPointer>
#include <QRegularExpression>
#include <algorithm>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

constexpr int kStripSize = 20;
constexpr qreal kFloatingButtonOffset = 340;

// A member without a display name goes by the user id; both pass through the sanitizer.
QString shownName(const core::MatrixProfile& member)
{
    return core::DisplayNameSanitizer::cleanMatrixId(member.displayName ? member.displayName : member.userId);
}

} // namespace

GroupWallController::GroupWallController(QObject* parent) : widgets::PageController(parent)
{
    followChanges();
}

GroupWallController::GroupWallController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    followChanges();
}

// The closing rebuild fills the texts and the fallback name before any input is set; with no room
// id yet, the facts and posts are empty.
void GroupWallController::followChanges()
{
    feedSubscription_ = group_wall_feed::listen(providers(), [this] { rebuild(); });
    localeSubscription_ = providers().listen(core::localeProvider, [this](core::LocaleNotifier&) { rebuild(); });
    rebuild();
}

void GroupWallController::setWallRoomId(const QString& id)
{
    if (id == wallRoomId_)
        return;
    wallRoomId_ = id;
    // The old room's watch has to go first, or its changes would keep rebuilding this wall. With
    // an empty id no new watch is made.
    QObject::disconnect(roomWatch_);
    if (!id.isEmpty())
        roomWatch_ = source().watchRoom(id, this, [this] { rebuild(); });
    Q_EMIT inputsChanged();
    rebuild();
}

void GroupWallController::setWallName(const QString& name)
{
    if (name == wallName_)
        return;
    wallName_ = name;
    Q_EMIT inputsChanged();
    rebuild();
}

void GroupWallController::setWallAvatarUrl(const QString& url)
{
    if (url == wallAvatarUrl_)
        return;
    wallAvatarUrl_ = url;
    Q_EMIT inputsChanged();
    rebuild();
}

// No rebuild here, as nothing that rebuild() computes depends on this flag.
void GroupWallController::setOpenedFromChat(bool fromChat)
{
    if (fromChat == openedFromChat_)
        return;
    openedFromChat_ = fromChat;
    Q_EMIT inputsChanged();
}

GroupWallSource& GroupWallController::source() const
{
    return providers().read(groupWallSourceProvider).source();
}

// The order matters: the texts need the language and the mode, the fallback name needs the texts,
// and all fields, posts included, must be set before the first signal, since audienceLine counts
// the posts but is notified by changed().
void GroupWallController::rebuild()
{
    language_ = providers().read(core::localeProvider).value();
    facts_ = wallRoomId_.isEmpty() ? GroupWallFacts{} : source().facts(wallRoomId_);
    pageMode_ = facts_.config.isStandalonePage || facts_.pageRoom;
    texts_ = groupWallTexts(language_, pageMode_);

    // The first usable name wins: the one passed in, the room list's, the room's, then the
    // fallback text. A passed name of blanks only counts as none.
    if (!wallName_.trimmed().isEmpty())
        displayName_ = wallName_.trimmed();
    else if (facts_.listed && !facts_.listName.isEmpty())
        displayName_ = facts_.listName;
    else if (facts_.roomKnown && !facts_.roomName.isEmpty())
        displayName_ = facts_.roomName;
    else
        displayName_ = text(u"fallbackName"_s);

    if (!wallAvatarUrl_.isEmpty())
        avatarUrl_ = wallAvatarUrl_;
    else if (facts_.listed && facts_.listAvatarUrl && !facts_.listAvatarUrl->isEmpty())
        avatarUrl_ = *facts_.listAvatarUrl;
    else
        avatarUrl_ = facts_.roomAvatarUrl.value_or(QString());

    // A listed room without a count gives 0 here, not the summary's count. The loaded members then
    // set the lower bound: 0 counted and 3 loaded give 3, and 0 with 0 ends as 1.
    const int counted = facts_.listed ? facts_.listMemberCount.value_or(0) : facts_.summaryJoinedCount;
    memberCount_ = std::max(counted, static_cast<int>(facts_.members.size()));
    if (memberCount_ == 0)
        memberCount_ = 1;

    // Removes the marker wherever it stands, so "[PAGE] News" becomes "News"; topic() still
    // returns the raw text.
    description_ = QString(facts_.topic).remove(u"[PAGE]"_s).trimmed();

    const bool postsDiffer = posts_.setPosts(
        wallRoomId_.isEmpty() ? std::vector<core::PostDto>() : group_wall_feed::wallPosts(providers(), wallRoomId_));
    unread_ = group_wall_feed::unreadNotificationsCount(providers());
    Q_EMIT changed();
    if (postsDiffer)
        Q_EMIT postsChanged();
    // Emitted even when the posts are the same, because canPost may have changed and
    // floatingButtonShown depends on it.
    Q_EMIT floatingChanged();
}

QString GroupWallController::text(const QString& key) const
{
    return texts_.value(key).toString();
}

QString GroupWallController::audienceLine() const
{
    return QString::number(memberCount_) + u' ' + text(u"audience"_s) + u" • "_s + QString::number(posts_.count())
           + text(u"postsSuffix"_s);
}

// The pattern also takes the blanks around the breaks: "A \n\n  B" becomes "A B". The copy is
// needed because replace() edits in place.
QString GroupWallController::descriptionLine() const
{
    static const QRegularExpression breaks(u"\\s*\\n+\\s*"_s);
    return QString(description_).replace(breaks, u" "_s);
}

QString GroupWallController::aboutText() const
{
    static const QRegularExpression longRuns(u"\\n{3,}"_s);
    // CRLF is turned into LF first, since carriage returns between the breaks would hide a long
    // run. "a\r\n\r\n\r\nb" becomes "a\n\n\nb" and then "a\n\nb".
    return QString(description_).replace(u"\r\n"_s, u"\n"_s).replace(longRuns, u"\n\n"_s).trimmed();
}

QString GroupWallController::categoryLabel() const
{
    return groupWallCategoryLabel(facts_.config.category, language_);
}

QString GroupWallController::kindChip() const
{
    // Only the page text takes the category as its argument; the group text is used as it is.
    return pageMode_ ? text(u"kindChip"_s).arg(categoryLabel()) : text(u"kindChip"_s);
}

QString GroupWallController::visibilityChip() const
{
    // Any mode other than exactly "PUBLIC", an empty one included, shows as private.
    return text(facts_.config.visibilityMode == u"PUBLIC"_s ? u"visibilityPublic"_s : u"visibilityPrivate"_s);
}

QString GroupWallController::postingLine() const
{
    return QString::number(memberCount_) + u' ' + text(u"audience"_s) + u" • "_s
           + text(facts_.config.postingMode == u"ADMINS_ONLY"_s ? u"postingAdmins"_s : u"postingOpen"_s);
}

QVariantList GroupWallController::stripMembers() const
{
    QVariantList strip;
    const qsizetype shown = std::min<qsizetype>(facts_.members.size(), kStripSize);
    for (qsizetype i = 0; i < shown; ++i) {
        const core::MatrixProfile& member = facts_.members.at(i);
        strip << QVariantMap{{u"userId"_s, member.userId},
                             {u"name"_s, shownName(member)},
                             {u"avatarUrl"_s, member.avatarUrl.value_or(QString())}};
    }
    return strip;
}

QString GroupWallController::notificationBadge() const
{
    if (unread_ <= 0)
        return QString();
    return unread_ > 9 ? u"9+"_s : QString::number(unread_);
}

QString GroupWallController::ownName() const
{
    // Trimming only decides whether the name is blank; the name itself is returned untrimmed.
    if (facts_.ownName && !facts_.ownName->trimmed().isEmpty())
        return *facts_.ownName;
    return core::DisplayNameSanitizer::cleanMatrixId(facts_.ownUserId, u"Tôi"_s);
}

void GroupWallController::setScrollOffset(qreal offset)
{
    // Signals only when the threshold is crossed: going from 340 to 341 emits once, and 341 to 500
    // emits nothing.
    const bool far = offset > kFloatingButtonOffset;
    if (far == scrolledFar_)
        return;
    scrolledFar_ = far;
    Q_EMIT floatingChanged();
}

void GroupWallController::refresh()
{
    core::spawn(runRefresh());
}

void GroupWallController::follow()
{
    core::spawn(runFollow());
}

void GroupWallController::stopFollowing()
{
    core::spawn(runStopFollowing());
}

QCoro::Task<void> GroupWallController::refreshGroupWall()
{
    QPointer<GroupWallController> self(this);
    refreshing_ = true;
    Q_EMIT changed();
    // Copied so that both loads work on the same room even if the input changes while they run.
    const QString roomId = wallRoomId_;
    platform::ProviderContainer& container = providers();
    // Both run at once; each one's failure is held until both ended.
    QCoro::Task<void> members = source().loadMembers(roomId);
    // A QCoro task starts when it is created, so this one is already under way while the members
    // are awaited below.
    QCoro::Task<void> wall = group_wall_feed::syncGroupWall(container, roomId);
    std::exception_ptr failure;
    try {
        co_await std::move(members);
    } catch (...) {
        // Kept rather than handled here, because co_await is not allowed inside a catch block and
        // the wall still has to be awaited.
        failure = std::current_exception();
    }
    try {
        co_await std::move(wall);
    } catch (...) {
        // If both fail, the members' error is the one passed on.
        if (!failure)
            failure = std::current_exception();
    }
    // The controller may be gone after the waits. The flag is cleared before rebuild(), whose
    // changed() reports it, and this runs on failure too, so the screen does not stay in the
    // refreshing state.
    if (self) {
        self->refreshing_ = false;
        self->rebuild();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// For callers that await no result: a standard exception ends in the log instead of travelling on.
QCoro::Task<void> GroupWallController::runRefresh()
{
    try {
        co_await refreshGroupWall();
    } catch (const std::exception& error) {
        core::AppLogService::error(u"Group wall refresh failed"_s, core::errorText(error));
    }
}

QCoro::Task<void> GroupWallController::runFollow()
{
    QPointer<GroupWallController> self(this);
    const bool followed = co_await source().follow(wallRoomId_);
    // Refreshes only after a successful follow, and only if the controller outlived the wait.
    if (self && followed)
        co_await runRefresh();
}

QCoro::Task<void> GroupWallController::runStopFollowing()
{
    QPointer<GroupWallController> self(this);
    const bool left = co_await source().leave(wallRoomId_);
    // The screen is asked to close only when leaving succeeded; otherwise it stays as it was.
    if (self && left)
        Q_EMIT self->closeRequested();
}

} // namespace tessaly::features::social
