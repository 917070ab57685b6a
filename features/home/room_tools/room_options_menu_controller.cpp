/*
 * Turns one room into a menu: opening takes a snapshot of the room, the entries are built from it,
 * and a chosen key becomes either a signal for the view or a coroutine that asks the room
 * operations to do the work. open() or openFor() has to come first, because the private helpers
 * that read the stored room do so unchecked and rely on their callers for it. Outcomes come back
 * through the feedback signal as a text and a duration. A coroutine can outlast the controller or
 * see another room opened meanwhile, so the coroutines hold a QPointer and take what they need of
 * the room before waiting.
 */
#include "room_options_menu_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_title_resolver.h"
#include "features/chat/thread_state/room_read_request.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::home {
namespace {

using core::RoomPushRuleState;

const QString kRed = QStringLiteral("#EF4444");

// The flag sets both the red label and the view's setApart value, so the two cannot disagree. Only
// the leave entry passes true; the others get an empty labelColor.
QVariantMap entry(const QString& key, const QString& label, const QString& icon, const QString& accent,
                  bool setApart = false)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("label"), label},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("accent"), accent},
            {QStringLiteral("labelColor"), setApart ? kRed : QString()},
            {QStringLiteral("setApart"), setApart}};
}

// Inside a handler: the failure being handled.
QString failureText()
{
    // std::current_exception() is null once no exception is being handled, so this has to be
    // called within the catch block, not after it.
    return QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception());
}

} // namespace

// Starts with the app's services; setOperations() can replace them before a room is opened.
RoomOptionsMenuController::RoomOptionsMenuController(QObject* parent)
    : QObject(parent), ops_(RoomOptionsOperations::app())
{
}

bool RoomOptionsMenuController::open(const QString& roomId)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    const std::optional<core::RoomInfo> room = service ? service->getRoomInfoById(roomId) : std::nullopt;
    // A failed open changes nothing: the room, title and entries of an earlier opening stay, and
    // roomChanged is not emitted.
    if (!room)
        return false;
    openFor(*room);
    return true;
}

void RoomOptionsMenuController::openFor(const core::RoomInfo& room)
{
    // The order matters: buildEntries() reads room_ and muted_, so both are set before it. The
    // signal comes last because the QML properties share it and are read again as soon as it is
    // emitted.
    room_ = room;
    title_ = core::RoomTitleResolver::resolve(room).title;
    muted_ = ops_.isMuted(room.roomId);
    buildEntries();
    Q_EMIT roomChanged();
}

bool RoomOptionsMenuController::hasNoUnreadState() const
{
    // The manual unread flag is separate from the counters, so a room with isUnread set and both
    // counts at 0 still counts as unread here.
    return !room_->isUnread && room_->unreadCount == 0 && room_->highlightCount == 0;
}

// Needs room_ and muted_ to be set. The list holds from 7 entries, for a group with unread
// messages that is not a favourite, to 10, for a favourite direct chat with nothing unread. The
// keys have to match the ones activate() compares against; labels and icons can change freely.
void RoomOptionsMenuController::buildEntries()
{
    const bool direct = room_->isDirectChat;
    const bool favourite = room_->isFavourite;
    // The list is rebuilt from nothing, as the controller can be opened again for another room.
    entries_.clear();
    entries_ << entry(QStringLiteral("settings"), QStringLiteral("Cài đặt cuộc trò chuyện"),
                      QStringLiteral("settings_outlined"), QStringLiteral("#64748B"));
    if (direct)
        entries_ << entry(QStringLiteral("profile"), QStringLiteral("Xem thông tin liên hệ & Hồ sơ"),
                          QStringLiteral("contact_page_outlined"), QStringLiteral("#0EA5E9"));
    entries_ << entry(QStringLiteral("wall"),
                      direct ? QStringLiteral("Xem Trang Nhật ký cá nhân") : QStringLiteral("Xem Nhật ký & Tường nhóm"),
                      direct ? QStringLiteral("article") : QStringLiteral("dynamic_feed"), QStringLiteral("#8B5CF6"));
    entries_ << entry(QStringLiteral("markRead"), QStringLiteral("Đánh dấu đã đọc"), QStringLiteral("done_all"),
                      QStringLiteral("#10B981"));
    // Offered only when nothing marks the room as unread yet, while markRead above is offered in
    // either case.
    if (hasNoUnreadState())
        entries_ << entry(QStringLiteral("markUnread"), QStringLiteral("Đánh dấu chưa đọc"),
                          QStringLiteral("mark_chat_unread"), QStringLiteral("#3B82F6"));
    entries_ << entry(QStringLiteral("pin"),
                      favourite ? QStringLiteral("Bỏ ghim cuộc trò chuyện") : QStringLiteral("Ghim cuộc trò chuyện lên đầu"),
                      favourite ? QStringLiteral("push_pin_outlined") : QStringLiteral("push_pin"),
                      QStringLiteral("#F59E0B"));
    // Reordering among the pinned rooms makes sense only for a room that is already pinned.
    if (favourite)
        entries_ << entry(QStringLiteral("moveToTop"), QStringLiteral("Đưa lên đầu danh sách ghim"),
                          QStringLiteral("vertical_align_top"), QStringLiteral("#F59E0B"));
    // The label names what the click will do, not the present state: a muted room offers to turn
    // notifications on. toggleNotifications() reads the same muted_, so label and action agree.
    entries_ << entry(QStringLiteral("mute"), muted_ ? QStringLiteral("Bật thông báo") : QStringLiteral("Tắt thông báo"),
                      muted_ ? QStringLiteral("notifications_active") : QStringLiteral("notifications_off"),
                      QStringLiteral("#6366F1"));
    entries_ << entry(QStringLiteral("chatHead"), QStringLiteral("Bật bong bóng chat nổi"),
                      QStringLiteral("bubble_chart"), QStringLiteral("#14B8A6"));
    entries_ << entry(QStringLiteral("leave"),
                      direct ? QStringLiteral("Xóa cuộc trò chuyện") : QStringLiteral("Rời khỏi nhóm trò chuyện"),
                      direct ? QStringLiteral("delete") : QStringLiteral("logout"), kRed, true);
}

// Places the card's top left corner at the pointer and moves it when it would cross the right or
// bottom margin. With the pointer at (900, 700) in an overlay of 1000 by 800, x becomes 1000 - 268
// - 8 = 724, and y becomes 700 - 300 = 400, which puts the card above the pointer.
std::optional<QPointF> RoomOptionsMenuController::menuPosition(QPointF pointer, QSizeF overlay)
{
    if (overlay.width() <= 0 || overlay.height() <= 0)
        return std::nullopt;
    qreal x = pointer.x();
    if (x + kMenuWidth > overlay.width() - kMargin)
        x = overlay.width() - kMenuWidth - kMargin;
    // The outer qMax wins when the overlay is narrower than the card and its margins: at a width
    // of 200 the right limit is -76, and x ends at 8.
    x = qMax(kMargin, qMin(x, overlay.width() - kMenuWidth - kMargin));
    qreal y = pointer.y();
    // Vertically the card flips above the pointer instead of sliding. When there is no room above
    // either, it starts at the margin: y = 200 in a height of 400 gives -100, raised to 8.
    if (y + kMenuHeight > overlay.height() - kMargin)
        y = qMax(kMargin, qMin(y - kMenuHeight, overlay.height() - kMargin));
    return QPointF(x, y);
}

QVariant RoomOptionsMenuController::placeMenu(qreal x, qreal y, qreal width, qreal height) const
{
    const std::optional<QPointF> place = menuPosition(QPointF(x, y), QSizeF(width, height));
    // An invalid QVariant reaches QML as undefined, so the view can tell "no position" from the
    // point (0, 0).
    return place ? QVariant(*place) : QVariant();
}

QString RoomOptionsMenuController::previewText() const
{
    if (!room_)
        return {};
    // A missing last message and an empty one are treated alike; both fall back to a text for the
    // kind of room.
    const QString preview = room_->lastMessage.value_or(QString());
    if (!preview.isEmpty())
        return preview;
    return room_->isDirectChat ? QStringLiteral("Cuộc trò chuyện") : QStringLiteral("Nhóm trò chuyện");
}

QVariantMap RoomOptionsMenuController::leaveDialog() const
{
    // An empty map stands for "no room", since QML can read the property before anything was
    // opened.
    if (!room_)
        return {};
    if (room_->isDirectChat)
        return {{QStringLiteral("title"), QStringLiteral("Xóa cuộc trò chuyện?")},
                {QStringLiteral("body"), QStringLiteral("Bạn có chắc chắn muốn xóa cuộc trò chuyện với ") + quoted()
                                             + QStringLiteral("? Cuộc trò chuyện sẽ được dọn dẹp khỏi danh sách.")},
                {QStringLiteral("confirm"), QStringLiteral("Xóa")},
                {QStringLiteral("cancel"), QStringLiteral("Hủy")},
                {QStringLiteral("icon"), QStringLiteral("delete")}};
    return {{QStringLiteral("title"), QStringLiteral("Rời khỏi nhóm?")},
            {QStringLiteral("body"), QStringLiteral("Bạn có chắc muốn rời khỏi nhóm ") + quoted()
                                         + QStringLiteral("? Bạn sẽ không còn nhận được tin nhắn từ nhóm này nữa.")},
            {QStringLiteral("confirm"), QStringLiteral("Rời nhóm")},
            {QStringLiteral("cancel"), QStringLiteral("Hủy")},
            {QStringLiteral("icon"), QStringLiteral("logout")}};
}

QString RoomOptionsMenuController::quoted() const
{
    return u'"' + title_ + u'"';
}

void RoomOptionsMenuController::say(const QString& text, std::chrono::milliseconds duration)
{
    // QML receives the duration as a plain int of milliseconds, 2000 or 4000 with the two
    // constants.
    Q_EMIT feedback(text, static_cast<int>(duration.count()));
}

std::optional<QString> RoomOptionsMenuController::peerId() const
{
    // The id stored in the snapshot wins. The live room is asked only when that id is absent or
    // empty, and may have no answer either, so callers handle both nullopt and an empty string.
    if (room_->directPeerUserId && !room_->directPeerUserId->isEmpty())
        return room_->directPeerUserId;
    return ops_.directPeerOf(room_->roomId);
}

bool RoomOptionsMenuController::roomKnown()
{
    // The snapshot says nothing about whether the room still exists, so it is looked up again at
    // the time of the click. A false answer has already been reported, and the caller just
    // returns.
    if (ops_.knowsRoom(room_->roomId))
        return true;
    say(QStringLiteral("Không tìm thấy cuộc trò chuyện ") + quoted(), kFailureFeedback);
    return false;
}

// The keys are those of buildEntries(). An unknown key still closes the menu and does nothing
// more. The tasks returned by the coroutines are dropped here: a QCoro task starts at once and
// runs on by itself, reporting through say().
void RoomOptionsMenuController::activate(const QString& key)
{
    if (!room_)
        return;
    Q_EMIT closeRequested();
    if (key == QLatin1String("settings")) {
        Q_EMIT openSettingsRequested();
    } else if (key == QLatin1String("profile")) {
        const QString peer = peerId().value_or(QString());
        // Without a known peer there is no profile to show, and the click ends with the closed
        // menu.
        if (!peer.isEmpty())
            Q_EMIT peerProfileRequested(peer, title_, avatarUrl(), room_->roomId);
    } else if (key == QLatin1String("wall")) {
        // A group has a wall under its own room id. A direct chat leads to a person's wall
        // instead, so the rest of the branch looks for a user id.
        if (!room_->isDirectChat) {
            Q_EMIT groupWallRequested(room_->roomId, title_, avatarUrl());
            return;
        }
        std::optional<QString> user = peerId();
        // With no peer found, the user's own wall is opened.
        if (!user || user->isEmpty())
            user = ops_.ownUserId();
        if (user && !user->isEmpty())
            Q_EMIT userWallRequested(*user);
    } else if (key == QLatin1String("markRead")) {
        markRead();
    } else if (key == QLatin1String("markUnread")) {
        markUnread();
    } else if (key == QLatin1String("pin")) {
        toggleFavourite();
    } else if (key == QLatin1String("moveToTop")) {
        moveToTop();
    } else if (key == QLatin1String("mute")) {
        toggleNotifications();
    } else if (key == QLatin1String("chatHead")) {
        raiseChatHead();
    } else if (key == QLatin1String("leave")) {
        // Nothing is left yet: the view shows leaveDialog() and calls leave() once it is
        // confirmed.
        Q_EMIT leaveOrDeleteRequested();
    }
}

void RoomOptionsMenuController::raiseChatHead()
{
    core::InAppNotification item;
    const QString preview = room_->lastMessage.value_or(QString());
    item.body = preview.isEmpty() ? QStringLiteral("Mở bong bóng trò chuyện nhanh") : preview;
    // The id is derived from the room, so raising the chat head twice for one room gives the same
    // notification id both times.
    item.notificationId = QStringLiteral("bubble_") + room_->roomId;
    item.roomId = room_->roomId;
    item.title = title_;
    item.roomName = title_;
    // Told as it turned out: the item may be dropped, or the chat head be off.
    const core::InAppDelivery delivery = ops_.notify(item);
    // The delivery result is tested before the setting, so an open or muted room is named as the
    // reason even when chat heads are switched off as well.
    if (delivery == core::InAppDelivery::roomOpen)
        say(quoted() + QStringLiteral(" đang mở nên không hiện bong bóng chat nổi"), kFailureFeedback);
    else if (delivery == core::InAppDelivery::roomMuted)
        say(quoted() + QStringLiteral(" đã tắt thông báo nên không hiện bong bóng chat nổi"), kFailureFeedback);
    else if (!ops_.chatHeadsEnabled())
        say(QStringLiteral("Bong bóng chat nổi đang tắt. Hãy bật \"Bong bóng chat nổi (Chat Heads)\" trong cài đặt "
                           "thông báo."),
            kFailureFeedback);
    else
        say(QStringLiteral("🫧 Đã mở bong bóng chat nổi cho ") + quoted());
}

QCoro::Task<void> RoomOptionsMenuController::markRead()
{
    if (!roomKnown())
        co_return;
    const QPointer<RoomOptionsMenuController> self(this);
    const chat::RoomReadAnswer answer = co_await chat::askRoomRead(ops_.markRead, room_->roomId, title_);
    // The text comes ready from askRoomRead(); only the duration is chosen here, longer when the
    // room was not marked. The guard is needed because say() emits from this object.
    if (self)
        say(answer.text, answer.marked ? kFeedback : kFailureFeedback);
}

QCoro::Task<void> RoomOptionsMenuController::markUnread()
{
    if (!roomKnown())
        co_return;
    const QPointer<RoomOptionsMenuController> self(this);
    const QString roomId = room_->roomId;
    // Built before waiting: openFor() may put another room's title in title_ before the answer
    // arrives, and the message would then name the wrong room.
    const QString done = QStringLiteral("🔵 Đã đánh dấu ") + quoted() + QStringLiteral(" là chưa đọc");
    const bool marked = co_await ops_.markUnread(roomId);
    if (!self)
        co_return;
    if (marked)
        self->say(done);
    else
        self->say(QStringLiteral("Không thể đánh dấu chưa đọc. Vui lòng thử lại."), kFailureFeedback);
}

QCoro::Task<void> RoomOptionsMenuController::toggleFavourite()
{
    if (!roomKnown())
        co_return;
    const QPointer<RoomOptionsMenuController> self(this);
    const QString roomId = room_->roomId;
    // Worded from the state before the toggle: a favourite is being unpinned, so its message says
    // so.
    const QString done = room_->isFavourite ? QStringLiteral("Đã bỏ ghim ") + quoted()
                                            : QStringLiteral("📌 Đã ghim ") + quoted() + QStringLiteral(" lên đầu danh sách");
    try {
        co_await ops_.toggleFavourite(roomId);
        if (self)
            self->say(done);
    } catch (const std::exception&) {
        // This operation reports failure by throwing, not by a false result, so the error text is
        // made here from the exception.
        if (self)
            self->say(failureText(), kFailureFeedback);
    }
}

QCoro::Task<void> RoomOptionsMenuController::moveToTop()
{
    if (!roomKnown())
        co_return;
    const QPointer<RoomOptionsMenuController> self(this);
    const QString roomId = room_->roomId;
    const QString done = QStringLiteral("📌 Đã đưa ") + quoted() + QStringLiteral(" lên đầu danh sách ghim");
    try {
        // Like toggleFavourite(), this has no result value; returning without an exception is the
        // success.
        co_await ops_.moveToTop(roomId);
        if (self)
            self->say(done);
    } catch (const std::exception&) {
        if (self)
            self->say(failureText(), kFailureFeedback);
    }
}

QCoro::Task<void> RoomOptionsMenuController::toggleNotifications()
{
    const QPointer<RoomOptionsMenuController> self(this);
    const QString roomId = room_->roomId;
    const bool wasMuted = muted_;
    // The target is the opposite of the state read when the menu opened: muted goes to notify,
    // otherwise to dontNotify.
    const RoomPushRuleState state = wasMuted ? RoomPushRuleState::notify : RoomPushRuleState::dontNotify;
    const QString done = (wasMuted ? QStringLiteral("🔔 Đã bật thông báo cho ") : QStringLiteral("🔕 Đã tắt thông báo cho "))
        + quoted();
    const bool changed = co_await ops_.setNotificationLevel(roomId, state);
    if (!self)
        co_return;
    if (changed)
        self->say(done);
    else
        self->say(QStringLiteral("Không thể cập nhật thông báo. Vui lòng thử lại."));
}

void RoomOptionsMenuController::leave()
{
    // QML can call this directly, and leaveRoom() reads the room unchecked.
    if (room_)
        leaveRoom();
}

QCoro::Task<void> RoomOptionsMenuController::leaveRoom()
{
    const QPointer<RoomOptionsMenuController> self(this);
    const QString roomId = room_->roomId;
    const QString done = room_->isDirectChat ? QStringLiteral("Đã xóa cuộc trò chuyện") : QStringLiteral("Đã rời khỏi nhóm");
    // A copy of the function, so that the generation is read through the same source before and
    // after the wait, even if setOperations() replaces ops_ meanwhile.
    const auto generationOf = ops_.sessionGeneration;
    const int generation = generationOf();
    try {
        const bool left = co_await ops_.leave(roomId);
        // The session may have changed during the wait. If the generation was 3 at the start and
        // is 4 now, the answer belongs to the earlier session and is dropped silently. self is
        // tested first, and the exception path makes the same check.
        if (!self || generationOf() != generation)
            co_return;
        if (left)
            self->say(done);
        else
            self->say(QStringLiteral("Không thể rời khỏi phòng. Vui lòng thử lại."), kFailureFeedback);
    } catch (const std::exception&) {
        if (self && generationOf() == generation)
            self->say(failureText());
    }
}

} // namespace tessaly::features::home
