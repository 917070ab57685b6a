/*
 * Builds the view of one open thread for QML from three sources: the room timeline, the room
 * service's cache and the raw roots held by the thread list. No rows are stored; each getter works
 * them out again, and the changed signal tells the view to read them anew. The owner sets the room
 * with setRoom and the thread with setRoot, while ensureRepliesLoaded starts the first fetch.
 * Fetches run as coroutines that carry the room, generation and session they began with, and drop
 * their result when these no longer match.
 */
#include "features/home/right_pane/pane_thread_conversation.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/sender_identity.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/rooms/timeline_notifier.h"
#include "core/utils/json_fields.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "features/chat/threads/message_clipboard.h"
#include "features/chat/message_actions/message_pin.h"
#include "features/chat/thread_state/provided_thread_summaries.h"
#include "features/chat/bubbles/bubble_content.h"
#include "features/chat/room_shell/timeline_rows.h"
#include "features/chat/polls_tasks/room_action.h"
#include "features/chat/threads/thread_rows.h"
#include "features/home/right_pane/pane_thread_list.h"
#include "features/home/right_pane/pane_thread_texts.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>

#include <algorithm>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

constexpr qreal kMenuWidth = 248;

QVariantList paneReactionChips(const TimelineMessage& message)
{
    // Turns the chips into plain maps, which QML can read by key.
    QVariantList chips;
    for (const ReactionChip& chip : reactionChips(message))
        chips.append(QVariantMap{{QStringLiteral("key"), chip.key},
                                 {QStringLiteral("count"), chip.count},
                                 {QStringLiteral("mine"), chip.mine},
                                 {QStringLiteral("heart"), chip.heart},
                                 {QStringLiteral("tooltip"), chip.tooltip}});
    return chips;
}

bool isImageMessage(const TimelineMessage& message)
{
    // A message of another type also counts as an image when its file name says so, but without a
    // media address nothing does.
    return message.mediaUrl && !message.mediaUrl->isEmpty() &&
           (message.type == MessageType::image || isThreadImageFile(message.filename));
}

QString mediaIcon(MessageType type)
{
    if (type == MessageType::video)
        return QStringLiteral("videocam");
    if (type == MessageType::audio)
        return QStringLiteral("music_note");
    // Every other type gets the file icon, text messages too, since messageRow fills this field
    // for each row.
    return QStringLiteral("insert_drive_file");
}

} // namespace

QPointF paneMessageMenuPosition(const QRectF& anchor, const QSizeF& overlay, bool withRecall)
{
    // The right edges of menu and anchor line up. The 256 is the menu's width plus a margin of 8.
    // The inner max keeps the upper bound from falling below the lower one in a narrow overlay,
    // which std::clamp does not allow.
    const qreal left = std::clamp(anchor.x() + anchor.width() - kMenuWidth, 8.0, std::max(8.0, overlay.width() - 256));
    const qreal expected = withRecall ? 300 : 260;
    const qreal below = overlay.height() - anchor.y() - anchor.height();
    qreal top = anchor.y() + anchor.height() + 6;
    // Take an overlay 800 high and an anchor at y 700 with height 30, with recall: 70 is left
    // below, less than 300, and 700 lies above, so top becomes 700 - 300 - 6 = 394. With too
    // little room on both sides the menu stays below the anchor.
    if (below < expected && anchor.y() > expected)
        top = std::clamp(anchor.y() - expected - 6, 8.0, std::max(8.0, overlay.height()));
    return {left, top};
}

PaneThreadConversation::PaneThreadConversation(platform::ProviderContainer& providers, const PaneThreadList& list,
                                               std::function<int()> composerGeneration, QObject* parent)
    : QObject(parent), providers_(providers), list_(list), composerGeneration_(std::move(composerGeneration)),
      timeline_(providers, [this] { onTimeline(); })
{
    // The list's pages can supply the root through rawRoot, so a change there may change what this
    // thread shows.
    connect(&list, &PaneThreadList::changed, this, &PaneThreadConversation::changed);
    // The guard reads clock_ at each call, so a clock set later through setClock applies to it as
    // well.
    menuGuard_.setClock([this] { return clock_().toMSecsSinceEpoch(); });
}

int PaneThreadConversation::sessionGeneration() const
{
    core::MatrixService* session = providers_.read(core::matrixServiceProvider).value();
    // Loads compare this number from before and after their wait; 0 stands for no session.
    return session ? session->sessionGeneration() : 0;
}

void PaneThreadConversation::setLanguage(const QString& language)
{
    if (language == language_)
        return;
    language_ = language;
    Q_EMIT changed();
}

void PaneThreadConversation::setRoom(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // Comparing room ids alone is not enough: going from room A to B and back to A restores the
    // id, but the generation has grown by 2, so a load from the first visit is still dropped.
    ++generation_;
    // Forgetting the requested roots lets a thread fetch its first page again on the next visit to
    // the room.
    requestedRoots_.clear();
    failedRoots_.clear();
    loading_ = false;
    timeline_.follow(roomId_);
    Q_EMIT changed();
}

void PaneThreadConversation::setRoot(const QString& rootId)
{
    if (rootId == rootId_)
        return;
    // This only changes which thread is shown; its replies are fetched by ensureRepliesLoaded.
    rootId_ = rootId;
    Q_EMIT changed();
}

void PaneThreadConversation::onTimeline()
{
    Q_EMIT changed();
    const core::TimelineState* state = timeline_.state();
    // The signal is held back while the timeline loads or no thread is open, as the view answers
    // it by refreshing the read receipt.
    if (state && !state->isLoading && !rootId_.isEmpty())
        Q_EMIT timelineSettled();
}

std::optional<TimelineMessage> PaneThreadConversation::rawRoot() const
{
    for (const nlohmann::ordered_json& raw : list_.rootEvents()) {
        // The pages hold the roots of many threads, so they are searched for the one on view.
        if (core::json_fields::textOf(raw, "event_id") != rootId_)
            continue;
        TimelineMessage message;
        message.id = rootId_;
        message.eventId = rootId_;
        message.senderId = core::json_fields::textOf(raw, "sender");
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        const std::optional<platform::matrix::Room> room = rooms ? rooms->getRoomById(roomId_) : std::nullopt;
        // The raw event carries only the sender's id. Name and avatar are resolved through the
        // room and client, either of which may be null here.
        const core::SenderIdentity identity = core::resolveSenderIdentity(
            message.senderId, {.room = room ? &*room : nullptr, .client = rooms ? rooms->clientOrNull() : nullptr});
        message.senderName = identity.displayName;
        // Shown through the homeserver's media only: the mxc:// address stays as it is.
        message.senderAvatar = identity.avatarUrl;
        // The fallback object covers only a missing key; content that is present but of another
        // type is caught by the is_object checks.
        const nlohmann::ordered_json content = raw.value("content", nlohmann::ordered_json::object());
        QString body = content.is_object() ? core::json_fields::textOf(content, "body") : QString();
        // An image without a body gets a placeholder of its own; after cleaning, a body that is
        // empty gets the general one for a root.
        if (body.isEmpty() && content.is_object()
            && core::json_fields::textOf(content, "msgtype") == QStringLiteral("m.image"))
            body = QStringLiteral("[Hình ảnh]");
        body = cleanThreadMessageBody(body);
        message.body = body.isEmpty() ? QStringLiteral("Tin nhắn gốc") : body;
        const auto ts = raw.find("origin_server_ts");
        // A time that is missing, not an integer or below 1 becomes the current time, so the row
        // doesn't show a date in 1970.
        const qint64 ms = ts != raw.end() && ts->is_number_integer() ? ts->get<qint64>() : 0;
        message.timestamp = ms >= 1 ? QDateTime::fromMSecsSinceEpoch(ms).toLocalTime() : clock_();
        message.status = core::MessageStatus::synced;
        return message;
    }
    return std::nullopt;
}

std::optional<TimelineMessage> PaneThreadConversation::rootMessage() const
{
    if (rootId_.isEmpty())
        return std::nullopt;
    // The timeline comes first because its copy follows live updates; the raw root is the last
    // resort, rebuilt from the few fields of the event.
    if (const core::TimelineState* state = timeline_.state())
        for (const TimelineMessage& message : state->messages)
            if (message.eventId == rootId_)
                return message;
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (rooms)
        if (std::optional<TimelineMessage> cached = rooms->getThreadRoot(rootId_))
            return cached;
    return rawRoot();
}

std::vector<TimelineMessage> PaneThreadConversation::replies() const
{
    if (rootId_.isEmpty())
        return {};
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const core::TimelineState* state = timeline_.state();
    // Either source may be missing and is then passed as an empty list, so replies show from the
    // cache before the timeline has a state, and the other way round.
    return mergeThreadReplies(rooms ? rooms->getThreadReplies(rootId_) : std::vector<TimelineMessage>{},
                              state ? state->messages : std::vector<TimelineMessage>{}, rootId_);
}

std::optional<TimelineMessage> PaneThreadConversation::findMessage(const QString& eventId) const
{
    // The root is tried first because replying, copying and the menu work on it as well as on the
    // replies.
    if (std::optional<TimelineMessage> root = rootMessage(); root && root->eventId == eventId)
        return root;
    for (const TimelineMessage& reply : replies())
        if (reply.eventId == eventId)
            return reply;
    return std::nullopt;
}

QVariantMap PaneThreadConversation::messageRow(const TimelineMessage& message, bool isRoot, const QDateTime& now) const
{
    const bool image = isImageMessage(message);
    // A root is never shown as a file: one with a video keeps the kind "text" and shows its body.
    const bool file = !image && !isRoot && message.mediaUrl && !message.mediaUrl->isEmpty() &&
                      (message.type == MessageType::file || message.type == MessageType::video ||
                       message.type == MessageType::audio);
    // For media the body may be just the file name, so only a real caption is shown, and nothing
    // when there is none.
    QString text = message.body;
    if (image || file)
        text = mediaCaption(message).value_or(QString());
    // Unknown sizes are passed as invalid variants, which QML sees as undefined and not as 0. The
    // file name falls back to the body when the message has none.
    QVariantMap row{{QStringLiteral("eventId"), message.eventId},
                    {QStringLiteral("senderId"), message.senderId},
                    {QStringLiteral("senderName"),
                     message.senderName.isEmpty() ? QStringLiteral("Thành viên") : message.senderName},
                    {QStringLiteral("senderAvatar"), message.senderAvatar.value_or(QString())},
                    {QStringLiteral("isMe"), message.isMe},
                    {QStringLiteral("timeText"), paneThreadTime(message.timestamp, now)},
                    {QStringLiteral("kind"), image ? QStringLiteral("image")
                                             : file ? QStringLiteral("file")
                                                    : QStringLiteral("text")},
                    {QStringLiteral("text"), text},
                    {QStringLiteral("fileName"), message.filename.value_or(message.body)},
                    {QStringLiteral("mediaIcon"), mediaIcon(message.type)},
                    {QStringLiteral("mediaWidth"), message.width ? QVariant(*message.width) : QVariant()},
                    {QStringLiteral("mediaHeight"), message.height ? QVariant(*message.height) : QVariant()},
                    {QStringLiteral("reactions"), paneReactionChips(message)}};
    return row;
}

QVariantMap PaneThreadConversation::root() const
{
    const std::optional<TimelineMessage> message = rootMessage();
    return message ? messageRow(*message, true, clock_()) : QVariantMap();
}

QString PaneThreadConversation::dateHeader() const
{
    const std::optional<TimelineMessage> message = rootMessage();
    const QDateTime now = clock_();
    // Without a root the header shows today's date.
    return paneThreadDateHeader(message ? message->timestamp : now, now, language_);
}

QString PaneThreadConversation::replyCountText() const
{
    // This counts the replies held here, not a total from the server, so the number grows as older
    // pages arrive.
    return QString::number(replies().size()) + QStringLiteral(" PHẢN HỒI");
}

QVariantList PaneThreadConversation::rows() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // The room and the time are fetched once for the whole list, so all rows measure their time
    // text from the same moment.
    const std::optional<platform::matrix::Room> room = rooms ? rooms->getRoomById(roomId_) : std::nullopt;
    const QDateTime now = clock_();
    QVariantList list;
    for (const TimelineMessage& message : replies()) {
        QVariantMap row = messageRow(message, false, now);
        row.insert(QStringLiteral("senderStatus"),
                   core::MatrixRoomService::senderAccountStatusLabel(room, message.senderId).value_or(QString()));
        row.insert(QStringLiteral("status"), statusName(message.status));
        // Readers and retry are looked up only for the user's own messages; the short circuit
        // spares the call for the others.
        row.insert(QStringLiteral("seen"),
                   message.isMe && rooms && !rooms->getMessageReaders(roomId_, message).isEmpty());
        row.insert(QStringLiteral("canRetry"), message.isMe && rooms && bool(rooms->messageRetry(roomId_, message.eventId)));
        row.insert(QStringLiteral("sendFailure"), message.sendFailure);
        list.append(row);
    }
    return list;
}

bool PaneThreadConversation::hasOlder() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // A stored token for the next page means that the server has more replies.
    return rooms && !rootId_.isEmpty() && rooms->getThreadRepliesNextBatch(roomId_, rootId_).has_value();
}

void PaneThreadConversation::ensureRepliesLoaded(const QString& rootId)
{
    if (rootId.isEmpty() || requestedRoots_.contains(rootId))
        return;
    // The mark is set before the fetch, so repeated calls during the wait do not start a second
    // one.
    requestedRoots_.insert(rootId);
    loading_ = true;
    failedRoots_.remove(rootId);
    Q_EMIT changed();
    // The lambda captures nothing and takes its values as parameters. Parameters are copied into
    // the coroutine, while captures would be gone with the temporary lambda after the first
    // suspension.
    [](QPointer<PaneThreadConversation> self, QString room, QString root, int generation,
       int session) -> QCoro::Task<void> {
        // Starting from true makes a missing room service count as a failure.
        bool failed = true;
        try {
            if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing()) {
                const bool loaded = co_await rooms->fetchThreadRepliesPage(room, root);
                // A page can load while its root could not be fetched; that counts as failed too.
                failed = !loaded || rooms->hasThreadRootFetchFailure(room, root);
            }
        } catch (const std::exception&) {
            failed = true;
        }
        // The guard comes before any member is touched: self is null when the conversation was
        // destroyed during the wait.
        if (!self || self->roomId_ != room || self->generation_ != generation || self->sessionGeneration() != session)
            co_return;
        self->loading_ = false;
        if (failed) {
            self->failedRoots_.insert(root);
            // A failed thread may be requested again, while a successful one keeps its mark until
            // the room changes.
            self->requestedRoots_.remove(root);
        }
        // Both projections of the room are discarded after a failure as well, so their next
        // readers compute them from what the service now holds.
        self->providers_.invalidate(threadProjectionsProvider(room).name);
        self->providers_.invalidate(threadSummariesProvider(room).name);
        Q_EMIT self->changed();
    }(this, roomId_, rootId, generation_, sessionGeneration());
}

void PaneThreadConversation::retryReplies()
{
    // Without removing the mark, ensureRepliesLoaded would return at once for a thread that had
    // been requested.
    requestedRoots_.remove(rootId_);
    ensureRepliesLoaded(rootId_);
}

void PaneThreadConversation::loadOlder()
{
    // One flag serves the first page and the older ones, so a second click during a load does
    // nothing.
    if (loading_ || !hasOlder())
        return;
    loading_ = true;
    Q_EMIT changed();
    [](QPointer<PaneThreadConversation> self, QString room, QString root, int generation, int composer,
       int session) -> QCoro::Task<void> {
        // A failure ends like a success, with the flag cleared. failedRoots_ is left alone, since
        // it records only first pages that failed.
        try {
            if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
                co_await rooms->fetchThreadRepliesPage(room, root, true);
        } catch (const std::exception&) {
            // The button is there to try again.
        }
        if (!self || self->roomId_ != room || self->rootId_ != root || self->generation_ != generation ||
            self->composerGeneration_() != composer || self->sessionGeneration() != session)
            co_return;
        self->providers_.invalidate(threadProjectionsProvider(room).name);
        self->providers_.invalidate(threadSummariesProvider(room).name);
        self->loading_ = false;
        Q_EMIT self->changed();
    }(this, roomId_, rootId_, generation_, composerGeneration_(), sessionGeneration());
}

QVariantMap PaneThreadConversation::messageActions(const QString& eventId) const
{
    const std::optional<TimelineMessage> message = findMessage(eventId);
    if (!message)
        return {};
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    bool mayRedact = false;
    // The client is checked for null before client() is used below. Without a client or room the
    // user may not redact the messages of others.
    if (rooms && rooms->clientOrNull())
        if (const auto room = rooms->getRoomById(roomId_))
            mayRedact = mayRedactOthers(*room, QString::fromStdString(rooms->client().userId().value_or(std::string())));
    const bool pinned = rooms && rooms->isMessagePinned(roomId_, eventId);
    const MessageMenuFlags flags = messageMenuFlags(*message, mayRedact, pinned, false);
    const bool image = message->type == MessageType::image;
    QString copyLabel;
    // The image label wins even when the image has a body; the empty label remains for other
    // messages without text.
    if (image)
        copyLabel = QStringLiteral("Sao chép ảnh");
    else if (!message->body.isEmpty())
        copyLabel = QStringLiteral("Sao chép tin nhắn");
    // Users may recall their own messages, and those of others only with the room's right to
    // redact.
    return {{QStringLiteral("canReply"), core::canReplyTo(*message)},
            {QStringLiteral("canRecall"), message->isMe || mayRedact},
            {QStringLiteral("pinned"), pinned},
            {QStringLiteral("copyLabel"), copyLabel},
            {QStringLiteral("canCreateTask"), flags.mayMakeTask},
            {QStringLiteral("body"), message->body}};
}

void PaneThreadConversation::togglePin(const QString& eventId)
{
    [](QPointer<PaneThreadConversation> self, QString room, QString eventId) -> QCoro::Task<void> {
        const MessagePinAnswer answer = co_await toggleMessagePin(room, eventId);
        // The pin change runs to its end even if the conversation is gone by then; only the toast
        // is dropped.
        if (self)
            Q_EMIT self->toast(answer.text);
    }(this, roomId_, eventId);
}

void PaneThreadConversation::recall(const QString& eventId)
{
    recallThreadMessage(roomId_, eventId);
}

void PaneThreadConversation::copy(const QString& eventId)
{
    if (const std::optional<TimelineMessage> message = findMessage(eventId))
        copyMessageOfRoom({QPointer<QObject>(this), [this](const QString& text) { Q_EMIT toast(text); }}, *message,
                          roomId_);
}

void PaneThreadConversation::refreshReceipt()
{
    // With the thread list on view there is no open thread whose replies could count as read.
    if (!rootId_.isEmpty())
        refreshOpenThreadReceiptWith(providers_, roomId_, rootId_);
}

} // namespace tessaly::features::chat
