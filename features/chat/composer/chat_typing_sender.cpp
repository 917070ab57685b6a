/*
 * Turns composer text changes into typing starts and stops for the homeserver. Each change goes
 * through textChanged, which asks TypingPolicy what to do and hands the wish to the sendTyping
 * coroutine. That coroutine keeps one request in flight per owner and folds later wishes into a
 * single pending value. The idle timer, stop and retireOwner feed stops into the same path. The
 * shared Owner outlives this object while a request runs, so a last stop can still finish after
 * the screen is gone.
 */
#include "chat_typing_sender.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/messages/message_copies.h"
#include "core/services/chat_preferences_service.h"
#include "features/chat/composer/typing_policy.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::features::chat {

namespace {

QDateTime now()
{
    return QDateTime::currentDateTimeUtc();
}

} // namespace

bool ChatTypingSender::Owner::ownsSession() const
{
    // isJoined dereferences the client, so callers check this first.
    return service->sessionGeneration() == sessionGeneration && service->clientOrNull() == client;
}

bool ChatTypingSender::Owner::isJoined() const
{
    const auto room = client->getRoomById(roomId.toStdString());
    return room && room->membership() == "join";
}

ChatTypingSender::ChatTypingSender(QObject* parent)
    : QObject(parent), service_(&core::MatrixService::instance()), client_(service_->clientOrNull()),
      screenSession_(service_->sessionGeneration())
{
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(static_cast<int>(TypingPolicy::kIntervalMs));
    connect(&idleTimer_, &QTimer::timeout, this, &ChatTypingSender::idleElapsed);
}

ChatTypingSender::~ChatTypingSender()
{
    retireOwner();
}

void ChatTypingSender::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    // The owner carries its own copy of the room id, so the stop sent from here still goes to the
    // room being left.
    retireOwner();
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

std::shared_ptr<ChatTypingSender::Owner> ChatTypingSender::currentOwner()
{
    if (owner_ && !owner_->ownsSession())
        retireOwner();
    if (service_->sessionGeneration() != screenSession_ || !client_ || service_->clientOrNull() != client_)
        return nullptr;
    if (owner_)
        return owner_;
    const auto room = client_->getRoomById(roomId_.toStdString());
    if (!room || room->membership() != "join")
        return nullptr;
    // No owner means nothing is sent, so personal vault rooms never get typing notifications, nor
    // do rooms not joined.
    if (core::isPersonalVaultRoom(*room, QString::fromStdString(client_->userId().value_or(std::string()))))
        return nullptr;
    owner_ = std::make_shared<Owner>();
    owner_->service = service_;
    owner_->client = service_->clientOrNull();
    owner_->roomId = roomId_;
    owner_->sessionGeneration = service_->sessionGeneration();
    owner_->epoch = ownerEpoch_;
    return owner_;
}

void ChatTypingSender::retireOwner()
{
    idleTimer_.stop();
    // Emptied before the send below, so that no start for this owner passes allowed any more. The
    // bumped epoch marks it as outdated too.
    std::shared_ptr<Owner> owner = std::move(owner_);
    owner_.reset();
    ++ownerEpoch_;
    if (!owner)
        return;
    owner->retired = true;
    // A request in flight counts as well: it may be a start whose success is not recorded yet, and
    // the stop then waits as its pending value.
    if (owner->ownsSession() && (owner->serverTyping || owner->inFlight))
        send(false, owner);
}

// A retired owner may still stop, never start.
bool ChatTypingSender::allowed(const Owner& owner, bool typing) const
{
    if (!owner.ownsSession() || !owner.isJoined())
        return false;
    if (!typing)
        return true;
    return !owner.retired && owner_.get() == &owner && owner.epoch == ownerEpoch_ && owner.roomId == roomId_;
}

void ChatTypingSender::send(bool typing, std::shared_ptr<Owner> owner)
{
    if (!owner)
        owner = currentOwner();
    if (!owner || !owner->ownsSession())
        return;
    sendTyping(QPointer<ChatTypingSender>(this), std::move(owner), typing);
}

QCoro::Task<void> ChatTypingSender::sendTyping(QPointer<ChatTypingSender> self, std::shared_ptr<Owner> owner,
                                               bool typing)
{
    // A start needs the screen; a stop goes out after it closed.
    auto mayGo = [&](bool value) {
        return value ? self && self->allowed(*owner, value) : owner->ownsSession() && owner->isJoined();
    };
    if (!mayGo(typing))
        co_return;
    // Only the newest wish is kept. If the text is emptied while a start is in flight, pending
    // becomes false, and the loop sends the stop once the start returns. If typing resumes before
    // that, pending is true again, equals the value just sent, and nothing more goes out.
    if (owner->inFlight) {
        owner->pendingTyping = typing;
        co_return;
    }
    if (!typing && !owner->serverTyping)
        co_return;
    owner->inFlight = true;
    bool value = typing;
    while (mayGo(value)) {
        bool succeeded = false;
        const std::optional<std::string> userId = owner->client->userId();
        if (userId) {
            try {
                const std::string roomId = owner->roomId.toStdString();
                const auto api = owner->client->api();
                auto request = api->setTyping(roomId, *userId, value, kServerTimeoutMs);
                co_await std::move(request);
                succeeded = true;
            } catch (const std::exception&) {
                // Dropped: the next keystroke or the idle stop tries again.
            }
        }
        if (succeeded) {
            // The session can change during the await, so the result is not recorded for an owner
            // that lost it. Leaving by break still reaches the lines that clear inFlight.
            if (!owner->ownsSession())
                break;
            owner->serverTyping = value;
            if (value)
                owner->lastSentAt = now();
            else
                owner->lastSentAt.reset();
        }
        const std::optional<bool> pending = owner->pendingTyping;
        owner->pendingTyping.reset();
        // After a failed start, a pending stop is still sent although serverTyping is false.
        if (!pending || *pending == value || (succeeded && *pending == owner->serverTyping))
            break;
        value = *pending;
    }
    owner->pendingTyping.reset();
    owner->inFlight = false;
}

void ChatTypingSender::textChanged(const QString& text, bool editing)
{
    const std::shared_ptr<Owner> owner = currentOwner();
    if (!owner || text == owner->lastText)
        return;
    // Recorded even while editing, so the same text reported again after the edit does not count
    // as new typing.
    owner->lastText = text;
    if (editing)
        return;
    const QDateTime at = now();
    owner->lastInputAt = at;
    const bool wanted = core::ChatPreferencesService::instance().current().sendTypingNotifications;
    // A request in flight counts as typing here. With notifications turned off the policy sees an
    // empty text, whatever was typed.
    const TypingAction action = TypingPolicy::nextAction(owner->serverTyping || owner->inFlight, owner->lastSentAt,
                                                         at, wanted ? text : QString());
    idleTimer_.stop();
    if (!wanted) {
        // A start told before the user turned typing off is withdrawn.
        if (action == TypingAction::stop)
            send(false, owner);
        return;
    }
    const bool blank = text.trimmed().isEmpty();
    // While a request runs, the wish follows the text alone and not the action, so the pending
    // value always matches the latest change. Text of spaces only counts as blank and asks for a
    // stop.
    if (owner->inFlight)
        send(!blank, owner);
    else if (action == TypingAction::start || action == TypingAction::refresh)
        send(true, owner);
    else if (action == TypingAction::stop)
        send(false, owner);
    // The coroutine runs up to its first suspension inside send, so inFlight is already true here
    // for a start just made, and the first keystroke arms the timer.
    if ((owner->serverTyping || owner->inFlight) && !blank) {
        idleOwner_ = owner;
        idleArmedAt_ = at;
        idleTimer_.start();
    }
}

// Typing stops when no change followed the one that armed the timer.
void ChatTypingSender::idleElapsed()
{
    const std::shared_ptr<Owner> owner = idleOwner_.lock();
    if (!owner || owner != owner_ || !owner->ownsSession())
        return;
    const bool typing = owner->serverTyping || owner->inFlight || owner->pendingTyping == true;
    // The end time is the arming time plus the full interval, not the clock, so a shortened timer
    // gives the same comparison.
    if (TypingPolicy::shouldStopAfterIdle(typing, owner->lastInputAt,
                                          idleArmedAt_.addMSecs(TypingPolicy::kIntervalMs)))
        send(false, owner);
}

void ChatTypingSender::stop()
{
    idleTimer_.stop();
    // With lastText empty, the composer clearing itself after a send is no change, while typing
    // the same message again is one.
    if (owner_)
        owner_->lastText.clear();
    send(false);
}

} // namespace tessaly::features::chat
