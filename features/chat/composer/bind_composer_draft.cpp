/*
 * Ties a composer to its stored draft, and a quote to the reply kept in that draft.
 * bindComposerDraft checks the login, prepares the callbacks, creates the session and then
 * subscribes it to send confirmations; a null result leaves the composer without a draft. The
 * session and its restore callback share one test of whether view, room and login are still those
 * of the binding. The two quote functions update the caller's quote and the draft together and
 * also work without a session.
 */
#include "features/chat/composer/bind_composer_draft.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

using core::TimelineMessage;

// The view's own messages come first, then the thread's replies. A message may be in both;
// replyTarget takes the first match.
std::vector<TimelineMessage> replyCandidates(const std::function<std::vector<TimelineMessage>()>& currentMessages,
                                             const std::optional<QString>& threadRootId)
{
    std::vector<TimelineMessage> candidates = currentMessages();
    const core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (threadRootId && rooms) {
        const std::vector<TimelineMessage> replies = rooms->getThreadReplies(*threadRootId);
        candidates.insert(candidates.end(), replies.begin(), replies.end());
    }
    return candidates;
}

// The id and the permission to reply are tested together, so a message that is present but may not
// be replied to gives the same empty result as a missing one.
std::optional<TimelineMessage> replyTarget(const std::vector<TimelineMessage>& candidates, const QString& eventId)
{
    for (const TimelineMessage& message : candidates)
        if (message.eventId == eventId && core::canReplyTo(message))
            return message;
    return std::nullopt;
}

} // namespace

std::unique_ptr<ComposerDraftSession> bindComposerDraft(
    TextEditingController& controller, std::function<bool()> isMounted, std::function<bool()> isSameRoom,
    std::function<std::vector<TimelineMessage>()> currentMessages,
    std::function<void(std::optional<TimelineMessage>)> onReplyRestored, const QString& roomId,
    core::MatrixService& matrixService, const std::optional<QString>& threadRootId)
{
    platform::matrix::MatrixClient* client = matrixService.clientOrNull();
    // The user id is dereferenced further down without another test and relies on this one.
    if (!client || client->userId().value_or(std::string()).empty() || client->homeserver().isEmpty())
        return nullptr;
    const int generation = matrixService.sessionGeneration();
    // The client pointer is only compared here, never followed. The service is held by raw pointer
    // and is followed, so it has to outlive the session that carries this test.
    const std::function<bool()> current = [isMounted, isSameRoom, generation, client, service = &matrixService] {
        return isMounted() && isSameRoom() && service->sessionGeneration() == generation
            && service->clientOrNull() == client;
    };
    // Filled once the session exists; its load never restores before that.
    auto session = std::make_shared<QPointer<ComposerDraftSession>>();
    // The captures live in the lambda object, not in the coroutine's frame. The body runs through
    // without an await, so it does not need that object to survive a suspension.
    auto restored = [current, currentMessages, onReplyRestored, threadRootId,
                     session](core::TextDraft draft) -> QCoro::Task<void> {
        if (!current() || !draft.replyEventId)
            co_return;
        const auto target = replyTarget(replyCandidates(currentMessages, threadRootId), *draft.replyEventId);
        onReplyRestored(target);
        // The shared holder contains a QPointer, so the callback does not own the session it is
        // handed to, and it reads null once that session is gone.
        if (!target && *session)
            (*session)->setReply(std::nullopt);
    };
    core::MatrixRoomService& rooms = core::MatrixRoomService::instance(matrixService);
    // Answers false once the room service no longer exists.
    auto knownSend = [rooms = QPointer(&rooms), roomId](const QString& transactionId) {
        return rooms && rooms->knowsSend(roomId, transactionId);
    };
    // An exception from building the owner, the scope or the session ends as no draft, like a
    // missing login; a session already made is destroyed by its unique_ptr.
    try {
        const core::DraftOwner owner(client->homeserver().toString(), QString::fromStdString(*client->userId()));
        auto made = std::make_unique<ComposerDraftSession>(controller, current, std::move(restored),
                                                           core::DraftScope(owner, roomId, threadRootId),
                                                           core::EncryptedDraftStore::instance(), knownSend);
        *session = made.get();
        // The session is also the connection's context object, so Qt removes the connection when
        // the session is destroyed and the raw pointer is not used after that. Returning the
        // unique_ptr moves ownership only, and the address stays valid.
        QObject::connect(&rooms, &core::MatrixRoomService::sendConfirmed, made.get(),
                         [draft = made.get(), roomId](const QString& room, const QString& transactionId) {
                             // The signal is raised for the whole service, so confirmations for
                             // other rooms are filtered out.
                             if (room == roomId)
                                 draft->sendConfirmed(transactionId);
                         });
        return made;
    } catch (...) {
        return nullptr;
    }
}

bool quoteInDraft(ComposerDraftSession* draft, const std::optional<core::TimelineMessage>& message,
                  std::optional<core::TimelineMessage>& quote)
{
    if (!message || !core::canReplyTo(*message))
        return false;
    if (draft)
        draft->setReply(message->eventId);
    // Set without a session as well, so quoting works in a composer that has no stored draft.
    quote = message;
    return true;
}

bool unquoteInDraft(ComposerDraftSession* draft, std::optional<core::TimelineMessage>& quote)
{
    // The draft's reply is cleared even when quote is already empty; the result speaks of quote
    // alone.
    if (draft)
        draft->setReply(std::nullopt);
    const bool had = quote.has_value();
    quote.reset();
    return had;
}

} // namespace tessaly::features::chat
