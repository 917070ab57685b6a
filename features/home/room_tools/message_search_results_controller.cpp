/*
 * Runs message searches for a list and keeps what the list shows. A change of query, room or
 * service goes through schedule(), which clears the old state, raises the request number and
 * starts the debounce timer; the timer then starts the search coroutine. After each wait the
 * coroutine compares its number with the current one, so a late answer to an old query is dropped.
 * Loading older messages and retrying keep the number, since they continue the same search. Views
 * learn of new state through changed(), after which rows() builds the list afresh.
 */
#include "message_search_results_controller.h"

#include "core/l10n/relative_time_vi.h"
#include "core/providers/session_providers.h"
#include "core/utils/message_search_text.h"
#include "platform/state/view_providers.h"
#include "platform/ui/relative_time.h"

#include <QPointer>
#include <algorithm>

namespace tessaly::features::home {
namespace {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The snippet as rich text, each match bold on amber.
QString markedSnippet(const QString& body, const QString& query, bool dark)
{
    // The ranges are computed on the snippet, not on the whole body, because their positions index
    // the text that is cut up below.
    const QString snippet = core::MessageSearchText::snippet(body, query);
    const QString open = dark ? QStringLiteral("<b><span style=\"color:#FFF3C4;background-color:#66501D\">")
                              : QStringLiteral("<b><span style=\"color:#493200;background-color:#FFE7A3\">");
    QString marked;
    qsizetype at = 0;
    // Each piece is escaped on its own after cutting, since escaping first would shift the
    // positions. For "a<bc" with a match from 2 to 3, the output is "a&lt;", the marked "b", then
    // "c". The range end is exclusive, and the loop relies on ranges in ascending order without
    // overlap.
    for (const core::SearchTextRange& range : core::MessageSearchText::ranges(snippet, query)) {
        marked += escaped(snippet.mid(at, range.start - at));
        marked += open;
        marked += escaped(snippet.mid(range.start, range.end - range.start));
        marked += QStringLiteral("</span></b>");
        at = range.end;
    }
    marked += escaped(snippet.mid(at));
    return marked;
}

} // namespace

MessageSearchResultsController::MessageSearchResultsController(QObject* parent) : QObject(parent)
{
    core::registerVietnameseRelativeTimeMessages();
    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounce);
    // The request number is read when the timer fires, so it is the one set by the latest
    // schedule().
    connect(&debounce_, &QTimer::timeout, this, [this] { search(request_, false); });
}

MessageSearchResultsController::~MessageSearchResultsController()
{
    // The continuation goes back to the service that was last searched, which the controller keeps
    // for this purpose.
    if (service_)
        service_->releaseContinuation(continuation_);
    // Searches still running see themselves cancelled.
    ++request_;
}

void MessageSearchResultsController::componentComplete()
{
    // Until this is set, the setters store their values without searching, so the properties a
    // view assigns at creation lead to one search instead of several.
    complete_ = true;
    if (!source_)
        followSessionService();
    schedule();
}

void MessageSearchResultsController::followSessionService()
{
    platform::ProviderContainer* providers = platform::viewProviders();
    // Without providers the source stays empty, and a search then ends in the failed state.
    if (!providers)
        return;
    source_ = [this, providers]() -> std::shared_ptr<MessageSearchBackend> {
        const std::shared_ptr<core::MessageSearchService> service =
            providers->read(core::messageSearchServiceProvider).value();
        if (!service)
            return nullptr;
        // The wrapper is kept while the service is the same. serviceChanged() compares backends by
        // pointer, so a new wrapper at each call would look like a new service and restart the
        // search.
        if (!sessionService_ || sessionService_->service() != service)
            sessionService_ = std::make_shared<SessionMessageSearch>(service);
        return sessionService_;
    };
    providerSubscription_ = providers->listen(core::messageSearchServiceProvider, [this](auto&) { serviceChanged(); });
}

std::shared_ptr<MessageSearchBackend> MessageSearchResultsController::currentService()
{
    return source_ ? source_() : nullptr;
}

void MessageSearchResultsController::serviceChanged()
{
    // Compares with the service of the last search, so a notification that brings the same service
    // does not throw away the results.
    if (complete_ && currentService() != service_)
        schedule();
}

void MessageSearchResultsController::setQuery(const QString& query)
{
    if (query_ == query)
        return;
    query_ = query;
    Q_EMIT queryChanged();
    if (complete_)
        schedule();
}

void MessageSearchResultsController::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    if (complete_)
        schedule();
}

// Changing the limit starts no search. The next search over all rooms uses it; a search in one
// room does not.
void MessageSearchResultsController::setLimit(int limit)
{
    if (limit_ == limit)
        return;
    limit_ = limit;
    Q_EMIT limitChanged();
}

void MessageSearchResultsController::setDark(bool dark)
{
    if (dark_ == dark)
        return;
    dark_ = dark;
    // The match colours are part of the text that rows() builds, so a theme change must make the
    // view read the rows again.
    Q_EMIT changed();
}

void MessageSearchResultsController::schedule()
{
    // Must come before the reset of continuation_ below, which drops the handle needed for the
    // release.
    if (service_)
        service_->releaseContinuation(continuation_);
    debounce_.stop();
    // Makes searches still running out of date: their cancel test turns true and their answers are
    // ignored.
    ++request_;
    hits_.clear();
    searched_ = false;
    failed_ = false;
    partial_ = false;
    // Stays true until a page says there is more, so the offer of older messages is hidden
    // meanwhile.
    exhausted_ = true;
    endToken_.reset();
    continuation_.reset();
    normalized_ = core::MessageSearchService::normalizeQuery(query_);
    // Loading begins with the debounce, not with the request, so the view shows progress during
    // the 350 ms too. A query that normalizes to nothing just leaves an empty, idle list.
    loading_ = normalized_.has_value();
    if (normalized_)
        debounce_.start();
    Q_EMIT changed();
}

void MessageSearchResultsController::searchOlder()
{
    if (!loading_ && showsOlder())
        search(request_, true);
}

void MessageSearchResultsController::retry()
{
    if (!normalized_)
        return;
    // A fresh retry shows its progress too, and its answer ends the failure.
    loading_ = true;
    failed_ = false;
    Q_EMIT changed();
    // After a failed older page the search goes on from the kept token; when the first search
    // failed, or nothing older is left, it starts from the beginning.
    search(request_, searched_ && !exhausted_);
}

void MessageSearchResultsController::open(int row)
{
    // A view may ask for a row that a new search has just cleared.
    if (row < 0 || row >= hits_.size())
        return;
    const core::MessageSearchHit& hit = hits_[row];
    QVariantMap map{{QStringLiteral("roomId"), hit.roomId},     {QStringLiteral("eventId"), hit.eventId},
                    {QStringLiteral("senderName"), hit.senderName}, {QStringLiteral("body"), hit.body},
                    {QStringLiteral("timestamp"), hit.timestamp},   {QStringLiteral("roomName"), hit.roomName}};
    if (hit.threadRootId)
        map.insert(QStringLiteral("threadRootId"), *hit.threadRootId);
    Q_EMIT result(map);
}

QVariantList MessageSearchResultsController::rows() const
{
    QVariantList rows;
    // Marks the normalized query, the same text that was sent to the search, rather than what the
    // user typed.
    const QString query = normalized_.value_or(QString());
    const bool allRooms = roomId_.isEmpty();
    for (const core::MessageSearchHit& hit : hits_) {
        QString title = allRooms ? hit.roomName + QStringLiteral(" · ") : QString();
        title += hit.senderName;
        rows.append(QVariantMap{
            {QStringLiteral("key"), QStringLiteral("search-") + hit.roomId + u'-' + hit.eventId},
            {QStringLiteral("title"), title},
            {QStringLiteral("snippet"), markedSnippet(hit.body, query, dark_)},
            {QStringLiteral("time"), platform::RelativeTime::format(hit.timestamp, QStringLiteral("vi_short"))},
        });
    }
    return rows;
}

QCoro::Task<void> MessageSearchResultsController::search(int request, bool older)
{
    // The controller can be destroyed while the coroutine waits. After a co_await, members are
    // reached only through this pointer, once it has been tested.
    const QPointer<MessageSearchResultsController> self(this);
    const std::shared_ptr<MessageSearchBackend> service = currentService();
    if (!service) {
        if (isCurrent(request)) {
            loading_ = false;
            failed_ = true;
            Q_EMIT changed();
        }
        co_return;
    }
    service_ = service;
    if (older) {
        loading_ = true;
        failed_ = false;
        Q_EMIT changed();
    }
    const MessageSearchBackend::CancelTest cancelled = [self, request]() -> std::optional<bool> {
        return !self || !self->isCurrent(request);
    };
    // Query, room and token are copied before the wait, as the setters may change the members
    // meanwhile.
    const QString query = normalized_.value_or(QString());
    const QString roomId = roomId_;
    const std::optional<QString> previousToken = endToken_;
    try {
        if (roomId.isEmpty()) {
            const core::MessageSearchResult answer = co_await service->searchAllRooms(cancelled, limit_, query);
            if (!self || !self->isCurrent(request) || answer.cancelled)
                co_return;
            self->hits_ = answer.hits;
            self->partial_ = answer.partial;
        } else {
            MessageSearchBackend::Continuation continuation = older ? continuation_ : nullptr;
            const std::optional<QString> token = older ? previousToken : std::nullopt;
            const core::MessageSearchPage page =
                co_await service->searchRoom(std::move(continuation), cancelled, token, query, roomId);
            if (!self || !self->isCurrent(request) || page.cancelled)
                co_return;
            // The page replaces the list and is not appended, so the list shows just the hits this
            // page carries.
            self->hits_ = page.hits;
            // Paging ends at the start of the room, without a next token, or when an older page
            // returns the token it was asked with: sent "t5" and given "t5", another request would
            // make no progress.
            self->exhausted_ = page.reachedStart || !page.nextBatch || (older && page.nextBatch == previousToken);
            self->endToken_ = page.nextBatch;
            self->continuation_ = page.continuation;
        }
    } catch (...) {
        // Hits, token and continuation are left as they were, so found messages stay and retry()
        // can go on from there.
        if (self && self->isCurrent(request)) {
            self->loading_ = false;
            self->failed_ = true;
            Q_EMIT self->changed();
        }
        co_return;
    }
    // Newest first; hits with equal times keep the order the service gave them.
    std::stable_sort(self->hits_.begin(), self->hits_.end(),
                     [](const core::MessageSearchHit& a, const core::MessageSearchHit& b) {
                         return a.timestamp > b.timestamp;
                     });
    self->loading_ = false;
    self->searched_ = true;
    Q_EMIT self->changed();
}

} // namespace tessaly::features::home
