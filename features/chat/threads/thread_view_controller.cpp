/*
 * Runs one open thread: its replies, root card, composer with draft and quoted message, search
 * target and read marks. Properties may be set before completion; from componentComplete on,
 * openThread closes the old thread, follows the room's timeline, binds the draft and loads the
 * first page, whose end starts the search for the target. Replies and root are worked out anew
 * from the service and the timeline on each read, and changed tells the view to read again. Page
 * loads and searches check on resuming whether their thread, session or search number still holds,
 * so that late answers can be dropped.
 */
#include "features/chat/threads/thread_view_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "core/rooms/timeline_notifier.h"
#include "core/services/chat_preferences_service.h"
#include "features/chat/composer/bind_composer_draft.h"
#include "features/chat/composer/composer_draft_session.h"
#include "features/chat/composer/composer_editing.h"
#include "features/chat/composer/draft_send_preparation.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "features/chat/threads/message_clipboard.h"
#include "features/chat/room_shell/message_history_locator.h"
#include "features/chat/message_actions/message_pin.h"
#include "features/chat/thread_state/provided_thread_summaries.h"
#include "features/chat/threads/thread_pending_media_controller.h"
#include "features/chat/thread_state/thread_reply_notice.h"
#include "features/chat/bubbles/bubble_content.h"
#include "features/chat/media_viewer/chat_media_files.h"
#include "features/chat/room_shell/timeline_rows.h"
#include "features/chat/polls_tasks/room_action.h"
#include "features/chat/threads/thread_rows.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::chat {

using core::TimelineMessage;

namespace {

constexpr int kThreadViewFeedbackMs = 4000;
constexpr int kPinFeedbackMs = 2000;

} // namespace

ThreadViewController::ThreadViewController(QObject* parent)
    : ThreadViewController(*platform::viewProviders(), parent)
{
}

ThreadViewController::ThreadViewController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), timeline_(providers, [this] { onTimeline(); }),
      draftTimeLimit_(DraftSendPreparation::kTimeLimit)
{
    rebindTimer_.setSingleShot(true);
    rebindTimer_.setInterval(rebindIntervalMs);
    // Each failed try asks scheduleQueueRebind for the next one, and a success sets the count of
    // tries back to 0. Nothing happens when the pending media is gone or already bound.
    connect(&rebindTimer_, &QTimer::timeout, this, [this] {
        if (!pendingMedia_ || pendingMedia_->isBoundToCurrentQueue())
            return;
        pendingMedia_->attach();
        if (pendingMedia_->isBoundToCurrentQueue())
            rebindAttempts_ = 0;
        else
            scheduleQueueRebind();
    });
    highlightTimer_.setSingleShot(true);
    highlightTimer_.setInterval(highlightMs);
    // The highlight ends but targetLocated_ stays true, so a later reload of the first page does
    // not scroll to the target again.
    connect(&highlightTimer_, &QTimer::timeout, this, [this] {
        highlighted_.clear();
        Q_EMIT changed();
    });
    connect(&composer_, &TextEditingController::changed, this, &ThreadViewController::composerTextChanged);
    // Read before listening starts, so onUserChanged has a value to compare with.
    userId_ = providers_.read(core::currentUserIdProvider).value();
    userSubscription_ = providers_.listen(core::currentUserIdProvider, [this](auto&) { onUserChanged(); });
}

ThreadViewController::~ThreadViewController()
{
    closeThread();
    if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
        rooms->trimTimelinesLru();
}

int ThreadViewController::sessionGeneration() const
{
    core::MatrixService* session = providers_.read(core::matrixServiceProvider).value();
    return session ? session->sessionGeneration() : 0;
}

void ThreadViewController::componentComplete()
{
    completed_ = true;
    openThread();
}

// After completion each of the two id setters reopens at once. Changing room and root one after
// the other first opens the new room with the old root; loadPage drops a late answer for that pair
// once the root has changed too.
void ThreadViewController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT threadChanged();
    if (completed_)
        openThread();
}

void ThreadViewController::setRootEventId(const QString& rootEventId)
{
    if (rootEventId == rootEventId_)
        return;
    rootEventId_ = rootEventId;
    Q_EMIT threadChanged();
    if (completed_)
        openThread();
}

// A running search is given up even when the new target is empty, because locateTarget raises
// locateGeneration_ before it looks at the target.
void ThreadViewController::setTargetEventId(const QString& eventId)
{
    if (eventId == targetEventId_)
        return;
    targetEventId_ = eventId;
    Q_EMIT targetChanged();
    if (completed_) {
        clearHighlight();
        locateTarget();
    }
}

void ThreadViewController::setSearchQuery(const QString& query)
{
    if (query == searchQuery_)
        return;
    searchQuery_ = query;
    Q_EMIT targetChanged();
    if (completed_) {
        clearHighlight();
        locateTarget();
    }
}

// The equality test ends the loop when the view writes back the text it was just given.
// composerEdits_ counts changes that come in here; openThread clears composer_ directly and is not
// counted.
void ThreadViewController::setComposerText(const QString& text)
{
    if (text == composer_.text())
        return;
    ++composerEdits_;
    composer_.setText(text);
}

void ThreadViewController::closeThread()
{
    // Closes with the ids the thread was opened with, since the setters have already put the new
    // ones into roomId_ and rootEventId_.
    if (!openRoomId_.isEmpty())
        OpenThreadRegistry::close(openRoomId_, openRootId_);
    openRoomId_.clear();
    openRootId_.clear();
    if (draft_) {
        draft_->dispose();
        draft_.reset();
    }
    closePendingMedia();
    highlightTimer_.stop();
}

void ThreadViewController::openThread()
{
    // Read before closeThread, which clears openRoomId_. Only a real switch empties the composer,
    // so text set before the first opening is kept.
    const bool switching = !openRoomId_.isEmpty();
    closeThread();
    if (switching) {
        // Comes after closeThread has disposed of the draft, so the emptied text is not taken for
        // an edit of the old thread's draft.
        composer_.setText(QString());
        replyTarget_.reset();
    }
    clearHighlight();
    loading_ = false;
    rootFailed_ = false;
    timeline_.follow(roomId_);
    if (roomId_.isEmpty() || rootEventId_.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    OpenThreadRegistry::open(roomId_, rootEventId_);
    openRoomId_ = roomId_;
    openRootId_ = rootEventId_;
    // The session this opening belongs to. After a change of session, searches started with it
    // count as cancelled and highlightQuery stays empty until a thread is opened again.
    navigationSession_ = sessionGeneration();
    bindDraft();
    openPendingMedia();
    Q_EMIT changed();
    loadPage(false);
}

// Does nothing while a draft is active, so onTimeline can call it each time. That gives another
// try when the matrix service was absent at opening or the draft has gone inactive.
void ThreadViewController::bindDraft()
{
    if (draft_ && draft_->isActive())
        return;
    if (draft_) {
        draft_->dispose();
        draft_.reset();
    }
    core::MatrixService* matrix = providers_.read(core::matrixServiceProvider).value();
    if (!matrix)
        return;
    // The callbacks can run after the view is gone or shows another thread. self goes null with
    // the view, and the copied room and root tell whether the draft still belongs to what is
    // shown.
    QPointer<ThreadViewController> self(this);
    const QString room = roomId_;
    const QString root = rootEventId_;
    draft_ = bindComposerDraft(
        composer_, [self] { return !self.isNull(); },
        [self, room, root] { return self && self->roomId_ == room && self->rootEventId_ == root; },
        [self] {
            const core::TimelineState* state = self ? self->timeline_.state() : nullptr;
            return state ? state->messages : std::vector<TimelineMessage>();
        },
        [self](std::optional<TimelineMessage> message) {
            if (!self)
                return;
            self->replyTarget_ = std::move(message);
            Q_EMIT self->changed();
        },
        room, *matrix, root);
}

void ThreadViewController::onTimeline()
{
    bindDraft();
    Q_EMIT changed();
    const core::TimelineState* state = timeline_.state();
    if (state && !state->isLoading)
        Q_EMIT readMarkRequested();
}

void ThreadViewController::onUserChanged()
{
    std::optional<QString> userId = providers_.read(core::currentUserIdProvider).value();
    if (userId == userId_)
        return;
    userId_ = std::move(userId);
    // Raising the number makes a running locateTarget give up. targetLocated_ is kept, unlike in
    // clearHighlight.
    ++locateGeneration_;
    highlightTimer_.stop();
    if (!highlighted_.isEmpty()) {
        highlighted_.clear();
        Q_EMIT changed();
    }
}

// Merged anew on each call, so a caller that needs several answers from one state should keep the
// vector, as markRead does.
std::vector<TimelineMessage> ThreadViewController::currentReplies() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const core::TimelineState* state = timeline_.state();
    return mergeThreadReplies(rooms ? rooms->getThreadReplies(rootEventId_) : std::vector<TimelineMessage>{},
                              state ? state->messages : std::vector<TimelineMessage>{}, rootEventId_);
}

// The timeline's copy goes before the service's, the same preference that mergeThreadReplies has
// for replies.
std::optional<TimelineMessage> ThreadViewController::rootMessage() const
{
    if (const core::TimelineState* state = timeline_.state())
        for (const TimelineMessage& message : state->messages)
            if (message.eventId == rootEventId_)
                return message;
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms && !rootEventId_.isEmpty() ? rooms->getThreadRoot(rootEventId_) : std::nullopt;
}

std::optional<TimelineMessage> ThreadViewController::findMessage(const QString& eventId) const
{
    if (const std::optional<TimelineMessage> root = rootMessage(); root && root->eventId == eventId)
        return root;
    for (const TimelineMessage& reply : currentReplies())
        if (reply.eventId == eventId)
            return reply;
    return std::nullopt;
}

// The room is looked up once for all rows. senderStatus holds it by reference, which works because
// threadReplyRows calls back before this method returns; the context must not be stored.
QVariantList ThreadViewController::replies() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const std::optional<platform::matrix::Room> room = rooms ? rooms->getRoomById(roomId_) : std::nullopt;
    const QString roomId = roomId_;
    ThreadRowContext context{
        .rootEventId = rootEventId_,
        .highlightedEventId = highlighted_,
        .seen = [rooms, roomId](const TimelineMessage& message) {
            return rooms && !rooms->getMessageReaders(roomId, message).isEmpty();
        },
        .canRetry = [rooms, roomId](const TimelineMessage& message) {
            return rooms && bool(rooms->messageRetry(roomId, message.eventId));
        },
        .senderStatus = [&room](const QString& senderId) {
            return core::MatrixRoomService::senderAccountStatusLabel(room, senderId).value_or(QString());
        }};
    return threadReplyRows(currentReplies(), context);
}

QString ThreadViewController::replyCountText() const
{
    return QString::number(currentReplies().size()) + QStringLiteral(" phản hồi");
}

QVariantMap ThreadViewController::root() const
{
    const std::optional<TimelineMessage> message = rootMessage();
    if (!message)
        return {};
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const QString status =
        rooms ? core::MatrixRoomService::senderAccountStatusLabel(rooms->getRoomById(roomId_), message->senderId)
                    .value_or(QString())
              : QString();
    return threadRootCard(*message, status, QDateTime::currentDateTime());
}

bool ThreadViewController::hasOlder() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms && rooms->getThreadRepliesNextBatch(roomId_, rootEventId_).has_value();
}

// Empty once the highlight has timed out, so the query is offered only while a reply is
// highlighted.
QString ThreadViewController::highlightQuery() const
{
    return !highlighted_.isEmpty() && sessionGeneration() == navigationSession_ ? searchQuery_ : QString();
}

QVariantMap ThreadViewController::replyTarget() const
{
    if (!replyTarget_)
        return {};
    return {{QStringLiteral("eventId"), replyTarget_->eventId},
            {QStringLiteral("senderName"), replyTarget_->senderName},
            {QStringLiteral("text"), replyQuoteText(*replyTarget_)},
            {QStringLiteral("isMedia"), isMediaMessage(*replyTarget_)}};
}

QString ThreadViewController::hintText() const
{
    return replyTarget_ ? QStringLiteral("Trả lời ") + replyTarget_->senderName + QStringLiteral("…")
                        : QStringLiteral("Trả lời trong luồng…");
}

void ThreadViewController::loadOlder()
{
    loadPage(true);
}

void ThreadViewController::retryRoot()
{
    loadPage(false);
}

// Loads the first page, or an older one when older is set. loading_ lets one load run at a time;
// openThread clears it, so a switch does not wait for the old thread's load.
void ThreadViewController::loadPage(bool older)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (loading_ || !rooms)
        return;
    loading_ = true;
    if (!older)
        rootFailed_ = false;
    Q_EMIT changed();
    // The lambda captures nothing and takes everything as parameters: those are kept in the
    // coroutine's frame, while captures would die with the temporary lambda at the first wait.
    [](QPointer<ThreadViewController> self, core::MatrixRoomService* rooms, QString room, QString root, int session,
       bool older) -> QCoro::Task<void> {
        bool failed = false;
        try {
            co_await rooms->fetchThreadRepliesPage(room, root, older);
            // A fetch can end without an exception and still have missed the root, so the service
            // is asked.
            failed = rooms->hasThreadRootFetchFailure(room, root);
        } catch (const std::exception&) {
            // A failed older page is not reported and leaves rootFailed_ as it was, because that
            // flag is about the first page.
            failed = !older;
        }
        // When another thread has been opened, loading_ is left alone, because it now tells of
        // that thread's load.
        if (!self || self->roomId_ != room || self->rootEventId_ != root || self->sessionGeneration() != session)
            co_return;
        self->loading_ = false;
        if (!older)
            self->rootFailed_ = failed;
        Q_EMIT self->changed();
        Q_EMIT self->readMarkRequested();
        // A target set before the opening is first sought here, when the first page is in. One
        // that was already found is not sought again after retryRoot.
        if (!older && !self->targetLocated_)
            self->locateTarget();
    }(this, rooms, roomId_, rootEventId_, sessionGeneration(), older);
}

void ThreadViewController::clearHighlight()
{
    highlightTimer_.stop();
    targetLocated_ = false;
    if (!highlighted_.isEmpty()) {
        highlighted_.clear();
        Q_EMIT changed();
    }
}

void ThreadViewController::locateTarget()
{
    // Raised before the checks, so each call retires the search before it. With search 4 running,
    // a second call makes the number 5 and the first finds itself cancelled.
    const int generation = ++locateGeneration_;
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (targetEventId_.isEmpty() || !rooms)
        return;
    [](QPointer<ThreadViewController> self, core::MatrixRoomService* rooms, QString room, QString root,
       QString target, int generation, int session) -> QCoro::Task<void> {
        const std::function<bool()> cancelled = [self, generation, session] {
            return !self || self->locateGeneration_ != generation || self->sessionGeneration() != session;
        };
        // A timeline message must also belong to this thread; cached replies are fetched by root
        // and need only the right id.
        const std::function<bool()> contains = [self, rooms, root, target] {
            if (!self)
                return false;
            if (const core::TimelineState* state = self->timeline_.state())
                for (const TimelineMessage& message : state->messages)
                    if (message.eventId == target && message.threadRootId == root)
                        return true;
            for (const TimelineMessage& reply : rooms->getThreadReplies(root))
                if (reply.eventId == target)
                    return true;
            return false;
        };
        bool found = false;
        bool failed = false;
        // Loads older messages of the whole room, not pages of the thread; contains sees them
        // through timeline_.
        const std::function<QCoro::Task<bool>()> loadOlder = [rooms, room]() { return rooms->loadMoreMessages(room); };
        try {
            auto finding = MessageHistoryLocator::find(contains, cancelled, loadOlder);
            found = co_await std::move(finding);
        } catch (const std::exception&) {
            failed = true;
        }
        if (cancelled())
            co_return;
        if (failed || !found) {
            Q_EMIT self->feedback(failed ? QStringLiteral("Không thể tải phản hồi. Vui lòng thử lại.")
                                         : QStringLiteral("Không tìm thấy phản hồi trong lịch sử đã tải"),
                                  kThreadViewFeedbackMs, QStringLiteral("plain"));
            co_return;
        }
        // Stopped and started anew so that this highlight gets its full time. changed goes out
        // before the scroll request, so the view hears of the new highlight first.
        self->highlightTimer_.stop();
        self->targetLocated_ = true;
        self->highlighted_ = target;
        Q_EMIT self->changed();
        self->highlightTimer_.start();
        Q_EMIT self->scrollToEventRequested(target);
    }(this, rooms, roomId_, rootEventId_, targetEventId_, generation, navigationSession_);
}

void ThreadViewController::setReply(const QString& eventId)
{
    if (!quoteInDraft(draft_.get(), findMessage(eventId), replyTarget_))
        return;
    Q_EMIT changed();
    Q_EMIT composerFocusRequested();
}

void ThreadViewController::clearReply()
{
    if (unquoteInDraft(draft_.get(), replyTarget_))
        Q_EMIT changed();
}

void ThreadViewController::react(const QString& eventId, const QString& key)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms)
        return;
    // The result arrives with the room's timeline.
    [](core::MatrixRoomService* rooms, QString eventId, QString key, QString room) -> QCoro::Task<void> {
        // A failure is swallowed here: the user gets no notice.
        try {
            co_await rooms->sendReaction(eventId, key, room);
        } catch (const std::exception&) {
        }
    }(rooms, eventId, key, roomId_);
}

QVariantMap ThreadViewController::messageActions(const QString& eventId) const
{
    const std::optional<TimelineMessage> message = findMessage(eventId);
    if (!message)
        return {};
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    bool canRecall = message->isMe;
    // Own messages can be recalled without asking the room. For others the room must be known, and
    // clientOrNull is tested before client is used.
    if (!canRecall && rooms)
        if (const auto room = rooms->getRoomById(roomId_); room && rooms->clientOrNull())
            canRecall = mayRedactOthers(*room, QString::fromStdString(rooms->client().userId().value_or(std::string())));
    const bool image = message->type == core::MessageType::image;
    QString copyLabel;
    // The image test comes first, so an image with a body still offers to copy the image. A
    // message that is no image and has no body gets an empty label.
    if (image)
        copyLabel = QStringLiteral("Sao chép ảnh");
    else if (!message->body.isEmpty())
        copyLabel = QStringLiteral("Sao chép tin nhắn");
    return {{QStringLiteral("canRecall"), canRecall},
            {QStringLiteral("pinned"), rooms && rooms->isMessagePinned(roomId_, eventId)},
            {QStringLiteral("copyLabel"), copyLabel},
            {QStringLiteral("canReply"), core::canReplyTo(*message)}};
}

void ThreadViewController::togglePin(const QString& eventId)
{
    [](QPointer<ThreadViewController> self, QString room, QString eventId) -> QCoro::Task<void> {
        const MessagePinAnswer answer = co_await toggleMessagePin(room, eventId);
        if (self)
            Q_EMIT self->feedback(answer.text, answer.done ? kPinFeedbackMs : kThreadViewFeedbackMs,
                                  answer.done ? QStringLiteral("plain") : QStringLiteral("error"));
    }(this, roomId_, eventId);
}

void ThreadViewController::recall(const QString& eventId)
{
    recallThreadMessage(roomId_, eventId);
}

void ThreadViewController::copy(const QString& eventId)
{
    // The bare this in the lambda holds only while the view lives; the QPointer beside it goes
    // null when the view is destroyed.
    if (const std::optional<TimelineMessage> message = findMessage(eventId))
        copyMessageOfRoom({QPointer<QObject>(this),
                           [this](const QString& text) { Q_EMIT feedback(text, kPinFeedbackMs, QStringLiteral("plain")); }},
                          *message, roomId_);
}

bool ThreadViewController::enterSends(int modifiers) const
{
    // The chat:: is needed: inside the class the plain name finds this method, not the free
    // function.
    return chat::enterSends(Qt::KeyboardModifiers(modifiers),
                            core::ChatPreferencesService::instance().current().ctrlEnterToSend);
}

void ThreadViewController::downloadAttachment(const QString& eventId, const QString& fileName, QObject* context)
{
    // Never the address the event names; the notice goes to the messenger around the view.
    ChatMediaFiles::save(qobject_cast<QQuickItem*>(context), eventId, fileName, QString(), roomId_, std::nullopt);
}

void ThreadViewController::markRead(const QString& newestLaidOutEventId, bool atEnd)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms || !rooms->isReadSurfaceActive() || rootEventId_.isEmpty())
        return;
    const std::vector<TimelineMessage> shown = currentReplies();
    if (shown.empty())
        return;
    // An id given by the view goes first. Without one, and with replies r1 to r5, atEnd picks r5,
    // the last; otherwise r1 is picked, which claims the least as read.
    QString picked = newestLaidOutEventId;
    if (picked.isEmpty())
        picked = atEnd ? shown.back().eventId : shown.front().eventId;
    [](QPointer<ThreadViewController> self, QString room, QString root, QString reply) -> QCoro::Task<void> {
        if (!self)
            co_return;
        // Taken out of self before the wait, so nothing after it needs the view. summaries must
        // live through the wait because view holds its address.
        platform::ProviderContainer& providers = self->providers_;
        ProvidedThreadSummaries summaries(providers);
        const ThreadReadView view{&providers, &summaries};
        try {
            auto marking = markThreadOpened(view, room, root, reply);
            co_await std::move(marking);
        } catch (const std::exception&) {
            // The next mark tries again.
        }
    }(this, roomId_, rootEventId_, picked);
}

} // namespace tessaly::features::chat
