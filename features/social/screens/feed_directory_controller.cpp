/*
 * Fills and searches three lists, of colleagues, pages and groups, and asks the surrounding screen
 * to open what is chosen. Each list is first filled from what the gateway can give at once;
 * coroutines then replace the pages, and for longer searches the colleagues, with fetched results.
 * searchText_ decides which answers still count: one that belongs to an earlier text is dropped.
 * The open methods emit closeRequested before the signal that names the destination.
 */
#include "features/social/screens/feed_directory_controller.h"

#include "core/services/guarded_zone.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/social/screens/feed_sheet_labels.h"
#include "features/social/screens/feed_sheets_gateway.h"

#include <QPointer>
#include <algorithm>

namespace tessaly::features::social {
namespace {

QVariantMap colleagueRow(const core::MatrixProfile& profile)
{
    return {{QStringLiteral("userId"), profile.userId},
            {QStringLiteral("name"), profile.displayName.value_or(QString())},
            {QStringLiteral("avatarUrl"), profile.avatarUrl.value_or(QString())}};
}

// Returns a label key, not a text, so page rows need no rebuilding when the language changes. A
// category not tested here, including an unknown one, falls under community.
QString categoryKey(const QString& category)
{
    if (category == QLatin1String("COMPANY"))
        return QStringLiteral("categoryCompany");
    if (category == QLatin1String("ANNOUNCEMENT"))
        return QStringLiteral("categoryAnnouncement");
    if (category == QLatin1String("PROJECT"))
        return QStringLiteral("categoryProject");
    return QStringLiteral("categoryCommunity");
}

QVariantList pageRows(const std::vector<core::SocialPageSummary>& pages)
{
    QVariantList rows;
    for (const core::SocialPageSummary& page : pages) {
        rows << QVariantMap{{QStringLiteral("roomId"), page.roomId},
                            {QStringLiteral("name"), page.name},
                            {QStringLiteral("avatarUrl"), page.avatarUrl.value_or(QString())},
                            {QStringLiteral("memberCount"), page.memberCount},
                            {QStringLiteral("joined"), page.isJoined},
                            {QStringLiteral("categoryKey"), categoryKey(page.config.category)}};
    }
    return rows;
}

QVariantList groupRows(const std::vector<DirectoryGroup>& groups)
{
    QVariantList rows;
    for (const DirectoryGroup& group : groups) {
        rows << QVariantMap{{QStringLiteral("roomId"), group.roomId},
                            {QStringLiteral("name"), group.name},
                            {QStringLiteral("avatarUrl"), group.avatarUrl},
                            {QStringLiteral("memberCount"), group.memberCount}};
    }
    return rows;
}

// An index outside the list, negative ones included, gives an empty string instead of failing;
// openPage and openGroup rely on this to ignore such rows.
QString rowText(const QVariantList& rows, int index, const char* key)
{
    return rows.value(index).toMap().value(QString::fromLatin1(key)).toString();
}

} // namespace

FeedDirectoryController::FeedDirectoryController(QObject* parent) : QObject(parent)
{
    // Only direct reads here, with an empty text for no filter; fetching pages waits for
    // startDiscovery.
    FeedSheetsGateway& gateway = FeedSheetsGateway::instance();
    setColleagues(gateway.knownColleagues(QString()));
    pages_ = pageRows(gateway.joinedPages(QString()));
    groups_ = groupRows(gateway.joinedGroups(QString()));
}

void FeedDirectoryController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    Q_EMIT listsChanged();
}

void FeedDirectoryController::setInitialTab(int tab) { setCurrentTab(std::clamp(tab, 0, 2)); }

void FeedDirectoryController::setCurrentTab(int tab)
{
    // Clamped before the comparison, so asking for tab 7 while tab 2 is current emits nothing.
    tab = std::clamp(tab, 0, 2);
    if (tab == currentTab_)
        return;
    currentTab_ = tab;
    Q_EMIT currentTabChanged();
}

void FeedDirectoryController::setColleagues(const QList<core::MatrixProfile>& profiles)
{
    colleagues_.clear();
    for (const core::MatrixProfile& profile : profiles)
        colleagues_ << colleagueRow(profile);
}

// Tries the display name, then the part of the user id before the colon, then the fallback:
// "@kho1:example" is tried as "kho1". The dereference relies on isRawOrInvalid reporting a missing
// name as invalid.
QString FeedDirectoryController::directoryName(const core::MatrixProfile& profile, const QString& fallback)
{
    if (!core::DisplayNameSanitizer::isRawOrInvalid(profile.displayName))
        return *profile.displayName;
    QString localpart = profile.userId.section(u':', 0, 0);
    localpart.remove(u'@');
    return core::DisplayNameSanitizer::isRawOrInvalid(localpart) ? fallback : localpart;
}

void FeedDirectoryController::startDiscovery()
{
    if (!discoveryPending_)
        return;
    // Cleared before the spawn, so later calls start no second discovery. Its result is for the
    // empty text and is dropped if a search has begun meanwhile.
    discoveryPending_ = false;
    core::spawn(discover(QString()));
}

void FeedDirectoryController::search(const QString& text)
{
    const QString trimmed = text.trimmed();
    FeedSheetsGateway& gateway = FeedSheetsGateway::instance();
    // Must be set before the coroutine starts, as it compares its own text with this one. After
    // "an" and then "anh", a late answer for "an" no longer matches and is ignored.
    searchText_ = trimmed;
    setColleagues(gateway.knownColleagues(trimmed));
    pages_ = pageRows(gateway.joinedPages(trimmed));
    groups_ = groupRows(gateway.joinedGroups(trimmed));
    Q_EMIT listsChanged();
    core::spawn(searchDirectory(trimmed));
}

// Replaces the pages with the fetched ones, or leaves the current rows in place when fetching
// fails. The text is a copy, since the caller's string may be gone when the wait ends.
QCoro::Task<void> FeedDirectoryController::discover(QString text)
{
    QPointer<FeedDirectoryController> self(this);
    std::vector<core::SocialPageSummary> found;
    try {
        found = co_await FeedSheetsGateway::instance().discoverPages(text);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || searchText_ != text)
        co_return;
    pages_ = pageRows(found);
    Q_EMIT listsChanged();
}

QCoro::Task<void> FeedDirectoryController::searchDirectory(QString text)
{
    QPointer<FeedDirectoryController> self(this);
    // A failed page discovery does not stop the search for people, because discover handles the
    // exception itself.
    co_await discover(text);
    // self is tested first, as searchText_ may be read only while the controller lives. Texts
    // shorter than two characters stay with the known colleagues already listed.
    if (!self || searchText_ != text || text.size() < 2)
        co_return;
    FeedSheetsGateway& gateway = FeedSheetsGateway::instance();
    QList<core::MatrixProfile> results;
    try {
        results = co_await gateway.searchUsers(text);
    } catch (const std::exception&) {
        co_return;
    }
    if (!self || searchText_ != text)
        co_return;
    // Known colleagues come first and keep their own entry; search results only add people not yet
    // seen. Known A and B with results B, the current user, C and C again give A, B, C.
    QList<core::MatrixProfile> merged;
    QSet<QString> seen;
    for (const core::MatrixProfile& profile : gateway.knownColleagues(text)) {
        if (!profile.userId.isEmpty() && !seen.contains(profile.userId)) {
            seen.insert(profile.userId);
            merged << profile;
        }
    }
    const QString own = gateway.currentUserId();
    const QString fallback = FeedSheetLabels::text("colleagueFallback", languageCode_);
    for (const core::MatrixProfile& result : results) {
        if (result.userId.isEmpty() || result.userId == own || seen.contains(result.userId))
            continue;
        seen.insert(result.userId);
        merged << core::MatrixProfile{.userId = result.userId,
                                      .displayName = directoryName(result, fallback),
                                      .avatarUrl = result.avatarUrl,
                                      .availability = core::PeerAvailabilityStatus::active};
    }
    setColleagues(merged);
    Q_EMIT listsChanged();
}

void FeedDirectoryController::openColleague(const QString& userId)
{
    Q_EMIT closeRequested();
    Q_EMIT profileRequested(userId);
}

// A joined page opens at once; for another one the sheet closes first and the wall opens after the
// attempt to join.
void FeedDirectoryController::openPage(int index)
{
    const QString roomId = rowText(pages_, index, "roomId");
    if (roomId.isEmpty())
        return;
    const QString name = rowText(pages_, index, "name");
    const QString avatarUrl = rowText(pages_, index, "avatarUrl");
    const bool joined = pages_.value(index).toMap().value(QStringLiteral("joined")).toBool();
    if (joined) {
        Q_EMIT closeRequested();
        Q_EMIT wallRequested(roomId, name, avatarUrl);
        return;
    }
    // Busy before the sheet closes, so that it stays until the wall opens.
    ++joining_;
    Q_EMIT busyChanged();
    Q_EMIT closeRequested();
    // The row's values are passed along as strings, because a search may replace pages_ before the
    // join ends.
    core::spawn(joinThenOpen(roomId, name, avatarUrl));
}

QCoro::Task<void> FeedDirectoryController::joinThenOpen(QString roomId, QString name, QString avatarUrl)
{
    QPointer<FeedDirectoryController> self(this);
    try {
        (void)co_await FeedSheetsGateway::instance().followOrJoinPage(roomId);
    } catch (const std::exception&) {
        // The wall opens all the same.
    }
    if (!self)
        co_return;
    // Counted rather than flagged, so that one finished join does not hide another still running.
    // busyChanged comes after wallRequested, so whoever waits for it lets go only once the wall
    // has been asked for.
    --joining_;
    Q_EMIT wallRequested(roomId, name, avatarUrl);
    Q_EMIT busyChanged();
}

// Groups have no join step, as the rows come from joinedGroups alone.
void FeedDirectoryController::openGroup(int index)
{
    const QString roomId = rowText(groups_, index, "roomId");
    if (roomId.isEmpty())
        return;
    Q_EMIT closeRequested();
    Q_EMIT wallRequested(roomId, rowText(groups_, index, "name"), rowText(groups_, index, "avatarUrl"));
}

void FeedDirectoryController::createPage()
{
    Q_EMIT closeRequested();
    Q_EMIT createPageRequested();
}

} // namespace tessaly::features::social
