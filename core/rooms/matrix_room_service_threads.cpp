/*
 * Loads thread roots and replies from the server and keeps them in threads_, where the getters
 * read them without a request. Raw JSON passes through hydrateThreadEvent, which prefers the
 * stored copy and tries to decrypt it, then through projectThreadEvent, which makes a displayable
 * message or nothing. Both loaders that query the server check the session after their waits and
 * write the caches at the end, so an outdated answer changes nothing; emitTimeline then announces
 * the result. sendThreadImage stands apart and sends media into a thread.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/media/direct_media_file.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/rooms/stored_event_decryption.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/services/app_log_service.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <QElapsedTimer>

namespace tessaly::core {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

namespace {

bool stillEncrypted(const StoredEvent& event)
{
    return event.type == "m.room.encrypted";
}

// Kept as it came, encrypted: the store holds no plaintext, and the key the
// device holds opens it again. Failing to keep it only costs a later fetch.
void storeThreadEvent(platform::matrix::MatrixClient& client, const std::string& roomId, const StoredEvent& event)
{
    try {
        client.database().storeHistoryEvent(roomId, event);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Không lưu được sự kiện luồng: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

// Returns nullopt for an ended session, an item without a string event_id, or one that can't be
// parsed, so a bad item costs just itself and not the page.
std::optional<StoredEvent> MatrixRoomService::hydrateThreadEvent(const QString& roomId, const Json& raw,
                                                                 const std::function<bool()>& isCurrent)
{
    platform::matrix::MatrixClient* const client = clientOrNull();
    const auto id = raw.is_object() ? raw.find("event_id") : raw.end();
    if (!client || !isCurrent() || id == raw.end() || !id->is_string())
        return std::nullopt;
    const std::string room = roomId.toStdString();
    try {
        std::optional<StoredEvent> stored = client->database().event(room, id->get<std::string>());
        const bool known = stored.has_value();
        const StoredEvent event = known ? std::move(*stored) : platform::matrix::parseEvent(raw);
        StoredEvent readable = decryptWithHeldKeys(client, room, event);
        // Stored only if it is new, arrived encrypted and could be opened. One that stays closed,
        // or that came in plain form, is returned without being kept.
        if (!known && stillEncrypted(event) && !stillEncrypted(readable)) {
            storeThreadEvent(*client, room, event);
            if (!isCurrent())
                return std::nullopt;
        }
        return readable;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Bỏ qua sự kiện luồng không đọc được: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<TimelineMessage> MatrixRoomService::projectThreadEvent(const QString& roomId, const StoredEvent& event)
{
    const auto room = getRoomById(roomId);
    ProjectionContext context = projectionContextFor(roomId, room ? &*room : nullptr);
    const TimelineItem item{event};
    if (!isDisplayableEvent(item, context))
        return std::nullopt;
    TimelineMessage message = eventToMessage(item, context);
    // An event that couldn't be opened still gives a message, marked as encrypted whatever type
    // the projection chose.
    if (stillEncrypted(event))
        message.type = MessageType::encrypted;
    return message;
}

QCoro::Task<MatrixThreadsPage> MatrixRoomService::fetchRoomThreadProjectionPage(QString roomId,
                                                                              std::optional<QString> from,
                                                                              bool participatedOnly)
{
    platform::matrix::MatrixClient& matrix = client();
    // Equal requests share one load. The key joins client address, session generation, room, start
    // point, page size and filter. A request from token t1 for participated threads thus ends in
    // |from|t1|, the page size and p, and can't be mixed up with the same page asked for all
    // threads, which ends in a.
    QString key = QString::number(quintptr(&matrix)) + u'|' + QString::number(sessionGenerationNow()) + u'|' + roomId;
    key += from ? QStringLiteral("|from|") + *from : QStringLiteral("|start");
    key += u'|' + QString::number(ThreadCaches::kRootPageSize) + (participatedOnly ? u'p' : u'a');
    std::shared_ptr<ThreadCaches::RootPageLoad> load = threads_.rootPagesInFlight.value(key);
    if (!load) {
        load = std::make_shared<ThreadCaches::RootPageLoad>();
        // The load is registered before it runs, because the coroutine starts at once and may
        // finish without waiting. It would then look for its entry before it was there.
        threads_.rootPagesInFlight.insert(key, load);
        // State goes in as parameters, which are copied into the coroutine frame; captures would
        // live in the lambda object, which can be gone while the load still waits.
        auto run = [](MatrixRoomService* self, QString key, std::shared_ptr<ThreadCaches::RootPageLoad> load,
                      QString roomId, std::optional<QString> from, bool participatedOnly) -> QCoro::Task<void> {
            // Catching everything makes sure complete is reached on failure too, so callers
            // waiting on this load are not left hanging.
            std::exception_ptr failure;
            try {
                load->page = co_await self->loadRoomThreadProjectionPage(roomId, from, participatedOnly);
            } catch (...) {
                failure = std::current_exception();
            }
            // A reset in between already forgot this load; never drop a newer one.
            if (self->threads_.rootPagesInFlight.value(key) == load)
                self->threads_.rootPagesInFlight.remove(key);
            load->done->complete(failure);
        };
        run(this, key, load, roomId, from, participatedOnly);
    }
    co_await SharedCompletion::wait(load->done);
    // Several callers may share this load, so each gets its own copy of the page.
    co_return copyOf(load->page);
}

QCoro::Task<MatrixThreadsPage> MatrixRoomService::loadRoomThreadProjectionPage(QString roomId,
                                                                             std::optional<QString> from,
                                                                             bool participatedOnly)
{
    platform::matrix::MatrixClient& matrix = client();
    const std::function<bool()> isCurrent = currentSessionCheck();
    if (!getRoomById(roomId))
        co_return MatrixThreadsPage{};
    const std::shared_ptr<platform::matrix::MatrixApi> api = matrix.api();
    std::optional<std::string> fromToken;
    if (from)
        fromToken = from->toStdString();
    const Json response =
        co_await api->threadRoots(roomId.toStdString(), participatedOnly, fromToken, ThreadCaches::kRootPageSize);
    if (!isCurrent())
        co_return MatrixThreadsPage{};
    QHash<QString, TimelineMessage> entries;
    QSet<QString> participated;
    QStringList rootIds;
    MatrixThreadsPage page;
    for (const Json& raw : response["chunk"]) {
        // Raw roots are kept even if they can't be read or shown below, so this list can be longer
        // than rootIds.
        page.rootEvents.push_back(raw);
        const std::optional<StoredEvent> root = hydrateThreadEvent(roomId, raw, isCurrent);
        if (!root)
            continue;
        const QString rootId = QString::fromStdString(root->eventId);
        const std::optional<ThreadSummary> summary = threadSummaryOf(raw);
        if (summary) {
            // Under participatedOnly the server has done the filtering, so a root with a summary
            // counts as participated whatever its flag says.
            if (participatedOnly || summary->participated)
                participated.insert(rootId);
            // The latest reply in the summary is kept as a message of its own. threadRootId is set
            // here to tie it to its root, and it stays even if the root itself turns out not to be
            // displayable.
            if (const auto reply = summary->latest ? hydrateThreadEvent(roomId, *summary->latest, isCurrent) : std::nullopt)
                if (std::optional<TimelineMessage> message = projectThreadEvent(roomId, *reply)) {
                    message->threadRootId = rootId;
                    entries.insert(message->eventId, *message);
                }
        }
        std::optional<TimelineMessage> message = projectThreadEvent(roomId, *root);
        if (!message)
            continue;
        if (summary && summary->count)
            message->threadReplyCount = *summary->count;
        entries.insert(rootId, *message);
        rootIds.append(rootId);
    }
    if (!isCurrent())
        co_return MatrixThreadsPage{};
    // New entries overwrite known ones with the same id and leave the rest, so messages from
    // earlier pages stay available.
    auto& known = threads_.serverMessages[roomId];
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        known.insert(it.key(), it.value());
    for (const QString& rootId : rootIds)
        threads_.roots.insert(rootId, entries.value(rootId));
    threads_.participated[roomId].unite(participated);
    emitTimeline(roomId, true);
    const std::optional<QString> next = json_fields::stringMember(response, "next_batch");
    // Paging goes on only with a token that differs from the one just used. A page asked from t5
    // that answers t5 again, or one with no roots, leaves nextBatch unset, so a caller following
    // it doesn't loop on it.
    if (next && next != from && !page.rootEvents.empty())
        page.nextBatch = next;
    co_return page;
}

// True means the root or at least one reply could be shown. Without loadMore, loading starts over
// at the first page with no seen tokens; with it, the token left by the previous page is needed.
QCoro::Task<bool> MatrixRoomService::fetchThreadRepliesPage(QString roomId, QString rootId, bool loadMore)
{
    platform::matrix::MatrixClient* const matrix = clientOrNull();
    if (!matrix || !getRoomById(roomId))
        co_return false;
    const std::function<bool()> isCurrent = currentSessionCheck();
    const QString key = ThreadCaches::threadKey(roomId, rootId);
    std::optional<QString> from;
    if (loadMore) {
        from = threads_.replyNextBatch.value(key);
        if (!from)
            co_return false;
    }
    // Worked on as a copy and written back after success, so a failed request can be repeated with
    // the same token.
    QSet<QString> seen = loadMore ? threads_.seenReplyTokens.value(key) : QSet<QString>();
    QElapsedTimer watch;
    watch.start();
    int projected = 0;
    try {
        const std::shared_ptr<platform::matrix::MatrixApi> api = matrix->api();
        std::optional<std::string> fromToken;
        if (from)
            fromToken = from->toStdString();
        const Json response = co_await api->threadRelations(roomId.toStdString(), rootId.toStdString(), fromToken,
                                                            ThreadCaches::kReplyPageSize,
                                                            platform::matrix::Direction::Backward);
        if (!isCurrent())
            co_return false;
        const qint64 relationsMs = watch.elapsed();
        if (from)
            seen.insert(*from);
        std::optional<QString> next = json_fields::stringMember(response, "next_batch");
        // Besides an empty page and a repeated token, this stops a cycle: if t1 led to t2 and the
        // page from t2 answers t1, seen holds t1 and t2, so next is cleared and loading ends
        // there.
        if (response["chunk"].empty() || next == from || (next && seen.contains(*next)))
            next.reset();
        std::optional<TimelineMessage> root;
        // The root has its own try, so a failed fetch of it doesn't lose the replies already
        // received.
        try {
            const Json rawRoot = co_await api->event(roomId.toStdString(), rootId.toStdString());
            if (!isCurrent())
                co_return false;
            if (const std::optional<StoredEvent> event = hydrateThreadEvent(roomId, rawRoot, isCurrent))
                root = projectThreadEvent(roomId, *event);
        } catch (const std::exception& error) {
            if (!isCurrent())
                co_return false;
            debugConsole(QStringLiteral("⚠️ Không nạp được gốc luồng ") + rootId + QStringLiteral(": ")
                         + QString::fromUtf8(error.what()));
        }
        const QHash<QString, TimelineMessage> knownMessages = threads_.serverMessages.value(roomId);
        // The counters are carried over from the known root, because this message replaces it
        // below and would otherwise bring its own values.
        if (const auto known = knownMessages.constFind(rootId); root && known != knownMessages.cend()) {
            root->threadReplyCount = known->threadReplyCount;
            root->threadLatestReply = known->threadLatestReply;
            root->threadLatestReplyAt = known->threadLatestReplyAt;
            root->threadLatestReplyIsMine = known->threadLatestReplyIsMine;
        }
        std::vector<TimelineMessage> replies;
        for (const Json& raw : response["chunk"])
            if (const std::optional<StoredEvent> event = hydrateThreadEvent(roomId, raw, isCurrent))
                if (std::optional<TimelineMessage> message = projectThreadEvent(roomId, *event))
                    replies.push_back(std::move(*message));
        // hydrateThreadEvent gives nullopt once the session ended, so the replies may be
        // incomplete and must not reach the caches. From here on there is no wait, so the caches
        // are updated together.
        if (!isCurrent())
            co_return false;
        threads_.seenReplyTokens.insert(key, seen);
        threads_.replyNextBatch.insert(key, next);
        auto& known = threads_.serverMessages[roomId];
        if (root) {
            threads_.rootFetchFailures.remove(key);
            threads_.roots.insert(rootId, *root);
            known.insert(rootId, *root);
        } else {
            // A root that arrived but couldn't be read or shown counts as a failure as well.
            threads_.rootFetchFailures.insert(key);
        }
        projected = int(replies.size());
        if (!replies.empty()) {
            // New replies are merged with those from earlier pages; a page without any leaves the
            // cached ones as they are.
            std::vector<TimelineMessage> merged = mergeThreadReplies(threads_.replies.value(rootId), replies);
            for (const TimelineMessage& reply : merged)
                known.insert(reply.eventId, reply);
            threads_.replies.insert(rootId, std::move(merged));
        }
        const bool loaded = root || projected > 0;
        if (loaded) {
            debugConsole(QStringLiteral("🧵 Đã nạp ") + QString::number(projected)
                         + QStringLiteral(" phản hồi từ máy chủ cho luồng ") + rootId);
            emitTimeline(roomId, true);
        }
        QString line = QStringLiteral("Mở luồng ") + rootId;
        line += QStringLiteral(": relations ") + QString::number(relationsMs) + QStringLiteral("ms → nạp ");
        line += QString::number(projected) + QStringLiteral(" phản hồi ");
        line += QString::number(watch.elapsed() - relationsMs) + QStringLiteral("ms | TỔNG ");
        line += QString::number(watch.elapsed()) + QStringLiteral("ms");
        AppLogService::info(line, QStringLiteral("THREAD"));
        co_return loaded;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ fetchThreadReplies lỗi cho luồng ") + rootId + QStringLiteral(": ")
                     + QString::fromUtf8(error.what()));
        co_return false;
    }
}

std::optional<QString> MatrixRoomService::getThreadRepliesNextBatch(const QString& roomId, const QString& rootId) const
{
    // nullopt stands both for a thread that was not loaded yet and for one with no further page.
    return threads_.replyNextBatch.value(ThreadCaches::threadKey(roomId, rootId));
}

bool MatrixRoomService::hasThreadRootFetchFailure(const QString& roomId, const QString& rootId) const
{
    return threads_.rootFetchFailures.contains(ThreadCaches::threadKey(roomId, rootId));
}

std::optional<TimelineMessage> MatrixRoomService::getThreadRoot(const QString& rootId) const
{
    if (const auto it = threads_.roots.constFind(rootId); it != threads_.roots.cend())
        return *it;
    return std::nullopt;
}

std::vector<TimelineMessage> MatrixRoomService::getThreadReplies(const QString& rootId) const
{
    return threads_.replies.value(rootId);
}

std::vector<TimelineMessage> MatrixRoomService::getCachedThreadMessages(const QString& roomId) const
{
    // The order is that of the hash, not of time, so a caller needing order has to sort.
    const QHash<QString, TimelineMessage> messages = threads_.serverMessages.value(roomId);
    return {messages.cbegin(), messages.cend()};
}

QSet<QString> MatrixRoomService::getParticipatedThreadIds(const QString& roomId) const
{
    return threads_.participated.value(roomId);
}

QCoro::Task<QString> MatrixRoomService::sendThreadImage(QByteArray bytes, std::optional<QString> caption,
                                                        QString fileName, QString roomId, QString threadRootId,
                                                        QString mimeType)
{
    const std::optional<platform::matrix::Room> room = getRoomById(roomId);
    if (!room)
        throw MessageSendException::roomNotFound();
    MediaUploadRoomPort port = media_.mediaSendPort(*room);
    const QString type = mimeType.trimmed().toLower();
    // A blank type falls back to the image kind and image/png. Otherwise the trimmed, lower-case
    // type decides, so " Image/JPEG " becomes image/jpeg with the kind kindOfMime gives it.
    DirectMediaFile file{.kind = type.isEmpty() ? MediaUploadKind::image : DirectMediaFile::kindOfMime(type),
                         .bytes = std::move(bytes),
                         .fileName = std::move(fileName),
                         .mimeType = type.isEmpty() ? QStringLiteral("image/png") : type,
                         .extra = DirectMediaFile::captionContent(caption, nullptr)};
    const std::string root = threadRootId.toStdString();
    // Marks the event as part of the thread. The reply part points to the root too, and
    // is_falling_back tells thread-aware clients that it is there for clients without threads and
    // is not a real reply.
    file.extra["m.relates_to"] = {{"rel_type", "m.thread"},
                                  {"event_id", root},
                                  {"is_falling_back", true},
                                  {"m.in_reply_to", {{"event_id", root}}}};
    emitTimeline(roomId, true);
    // The send itself shows the room again once it ended.
    co_return co_await media_.uploadAndSendMedia(std::move(port), std::move(file), QStringLiteral("✅ Sent thread image: "));
}

} // namespace tessaly::core
