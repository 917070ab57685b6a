/*
 * Connects the message menus in QML to the room service and the menu rules. A menu request passes
 * the repeat guard, then menuFor reads the message and its flags, and placeContextMenu finds the
 * position. The parts for operations, sharing, reminders, reading and receipts hang on this object
 * and use its message lookup and its snack and toast methods. The plug-ins are shared by all
 * controllers through one static.
 */
#include "features/chat/message_actions/message_actions_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/media/pending_media_message.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

// A static inside a function is built on first use, so reading it before setInputs gives a null
// share pointer. The pointer is not owned, so the plug-in must outlive its use.
MessageActionsController::Inputs& heldInputs()
{
    static MessageActionsController::Inputs held;
    return held;
}

} // namespace

void MessageActionsController::setInputs(Inputs held)
{
    heldInputs() = held;
}

const MessageActionsController::Inputs& MessageActionsController::inputs()
{
    return heldInputs();
}

MessageActionsController::MessageActionsController(QObject* parent)
    : QObject(parent)
{
}

// The parts are built with *this and declared after the room id and view, so they are destroyed
// first, while those fields still exist.
MessageActionsController::~MessageActionsController() = default;

void MessageActionsController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    // The id changes before the rest, so whatever reads roomId() during follow() or the signal
    // gets the new room. Resetting the guard lets a menu open in the new room even within 400 ms
    // of one in the old.
    roomId_ = roomId;
    menuGuard_.reset();
    receipts_.follow();
    Q_EMIT roomIdChanged();
}

void MessageActionsController::setView(QQuickItem* view)
{
    if (view == view_)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

void MessageActionsController::setSelfChat(bool selfChat)
{
    if (selfChat == selfChat_)
        return;
    selfChat_ = selfChat;
    Q_EMIT selfChatChanged();
}

core::MatrixRoomService* MessageActionsController::rooms() const
{
    return core::MatrixRoomService::existing();
}

QString MessageActionsController::ownUserId()
{
    return core::MatrixService::instance().userId().value_or(QString());
}

std::optional<TimelineMessage> MessageActionsController::message(const QString& eventId) const
{
    core::MatrixRoomService* service = rooms();
    if (!service || eventId.isEmpty())
        return std::nullopt;
    return service->getMessageById(roomId_, eventId);
}

void MessageActionsController::snack(const QString& text, int durationMs, bool error)
{
    // Sent before the view is looked at, so listeners learn the outcome even when there is no view
    // or no messenger near it. view_ is a QPointer and turns null when the item is destroyed.
    Q_EMIT told(text, error);
    if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr) {
        messenger->hideCurrent();
        messenger->showSnackBar(
            {.message = text, .error = error, .duration = std::chrono::milliseconds(durationMs)});
    }
}

// Without a messenger the action is dropped and never runs, so nothing essential may depend on it.
void MessageActionsController::snackWithAction(const QString& text, const QString& actionLabel,
                                               std::function<void()> action, QColor background)
{
    Q_EMIT told(text, false);
    if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr) {
        messenger->hideCurrent();
        messenger->showSnackBar(
            {.message = text, .background = background, .actionLabel = actionLabel, .action = std::move(action)});
    }
}

void MessageActionsController::toast(const QString& text)
{
    Q_EMIT told(text, false);
    if (view_)
        Q_EMIT toastRequested(text);
}

QVariantMap MessageActionsController::menuFor(const QString& eventId) const
{
    const std::optional<TimelineMessage> shown = message(eventId);
    core::MatrixRoomService* service = rooms();
    if (!shown || !service)
        return {};
    const auto room = service->getRoomById(roomId_);
    // If the room is not found this is false, which still leaves recall available on the user's
    // own messages.
    const bool redactOthers = room && mayRedactOthers(*room, ownUserId());
    const MessageMenuFlags flags = messageMenuFlags(*shown, redactOthers, service->isMessagePinned(roomId_, eventId),
                                                    service->isMessageStarred(eventId));
    // A snapshot: a pin or star set later does not change a map already handed out, so it has to
    // be asked for at each opening.
    return {{QStringLiteral("eventId"), shown->eventId},
            {QStringLiteral("body"), shown->body},
            {QStringLiteral("isImage"), shown->type == MessageType::image},
            {QStringLiteral("own"), flags.own},
            {QStringLiteral("mayRecall"), flags.mayRecall},
            {QStringLiteral("pinned"), flags.pinned},
            {QStringLiteral("starred"), flags.starred},
            {QStringLiteral("media"), flags.media},
            {QStringLiteral("mayMakeTask"), flags.mayMakeTask},
            {QStringLiteral("maySelectText"), flags.maySelectText},
            {QStringLiteral("mayEdit"), flags.mayEdit}};
}

bool MessageActionsController::acceptContextMenuRequest()
{
    // Asking is also claiming, so call it once per menu. After one accepted at 1000 ms, 1399 is
    // refused and 1400 accepted; a refusal does not extend the wait.
    return menuGuard_.claim();
}

QVariantMap MessageActionsController::placeContextMenu(double x, double y, double width, double height,
                                                       int entries) const
{
    // The chat:: prefix is needed because the member of the same name hides the free function.
    const ContextMenuPlacement placement = chat::placeContextMenu({x, y}, {width, height}, entries);
    return {{QStringLiteral("x"), placement.x},
            {QStringLiteral("y"), placement.y},
            {QStringLiteral("maxHeight"), placement.maxHeight}};
}

QStringList MessageActionsController::reactions(const QString& surface) const
{
    if (surface == QLatin1String("sheet"))
        return actionSheetReactions();
    if (surface == QLatin1String("popup"))
        return quickReactionPopupReactions();
    // Any other surface name gets the context menu's row, so a misspelt one shows no error.
    return contextMenuReactions();
}

bool MessageActionsController::allowed(const QString& eventId)
{
    // Local ids belong to uploads still pending. Callers should stop on false without a message of
    // their own, as the refusal has been shown already.
    if (!core::PendingMediaMessage::isLocalId(eventId))
        return true;
    snack(core::PendingMediaMessage::actionRefusal());
    return false;
}

} // namespace tessaly::features::chat
