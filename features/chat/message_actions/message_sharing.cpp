/*
 * Takes a message out of its room: to another application, the clipboard, a download, the personal
 * cloud or another chat. share, download, saveToCloud and forward look the message up and pass a
 * copy to a spawned coroutine, so the work does not depend on the message staying shown. The run
 * methods check a QPointer to this object after an await before they touch actions_. For
 * forwarding, forwardRooms() lists the rooms as maps, matchingRooms() narrows such a list, and
 * forward() sends to the chosen room.
 */
#include "features/chat/message_actions/message_sharing.h"

#include "core/media/media_file_actions.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/media_saver.h"
#include "core/services/guarded_zone.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "features/chat/message_actions/messenger_snack_bar_host.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

const QString kForwardFailed = QStringLiteral("Không thể chuyển tiếp tin nhắn");
// Read as alpha, red, green, blue: FF is fully opaque, then 2E, 7D and 32. QColor::fromRgba keeps
// the alpha, so the leading FF is needed.
constexpr quint32 kSuccessGreen = 0xFF2E7D32;

// The one map shape of forwardRooms and matchingRooms. matchingRooms also reads these keys back,
// so a renamed key must change there too.
QVariantMap roomEntry(const core::RoomInfo& room)
{
    return {{QStringLiteral("roomId"), room.roomId},
            {QStringLiteral("name"), room.name},
            {QStringLiteral("avatarUrl"), room.avatarUrl.value_or(QString())}};
}

} // namespace

MessageSharing::MessageSharing(MessageActionsController& actions) : actions_(actions) {}

void MessageSharing::share(const QString& eventId)
{
    if (const std::optional<TimelineMessage> shown = actions_.message(eventId))
        core::spawn(runShare(*shown));
}

QCoro::Task<void> MessageSharing::runShare(TimelineMessage shown)
{
    const bool media = shown.type == MessageType::image || shown.type == MessageType::video
                       || shown.type == MessageType::file || shown.type == MessageType::audio;
    // Media without an event id has nothing to be fetched by, so it goes the text way as well and
    // its body is what is copied.
    if (!media || shown.eventId.isEmpty()) {
        const QString text = shown.body.trimmed();
        if (text.isEmpty()) {
            actions_.snack(QStringLiteral("Tin nhắn này không có nội dung văn bản để chia sẻ."));
            co_return;
        }
        QGuiApplication::clipboard()->setText(text);
        actions_.snack(
            QStringLiteral("📋 Đã sao chép nội dung vào bộ nhớ tạm — dán (Ctrl+V) để chia sẻ ra ứng dụng khác."), 3000);
        co_return;
    }
    // Needed only from here on: the text way above never suspends, so this object cannot go away
    // in the middle of it.
    QPointer<MessageSharing> self(this);
    actions_.snack(QStringLiteral("Đang chuẩn bị tệp để chia sẻ..."), 2000);
    core::MediaDownloadResult result;
    try {
        result = co_await core::MediaSaver::prepareDecryptedFileForShare(shown.eventId, defaultShareName(shown),
                                                                        actions_.roomId());
    } catch (const std::exception&) {
        // Kept in the result instead of shown here, so that the snack at the end is the one place
        // that tells a failure.
        result.errorMessage = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    plugins::SharePlugin* sharePlugin = MessageActionsController::inputs().share;
    bool shared = false;
    // A file on disk is preferred to bytes in memory. path and existingBytes are dereferenced only
    // after hasFile() or hasBytes() has said yes, and a result with neither leaves shared false.
    if (result.isSuccess && result.hasFile())
        shared = core::MediaFileActions::shareDecryptedFile(sharePlugin, result.filename.value_or(QString()),
                                                            result.mimeType, *result.path);
    else if (result.isSuccess && result.hasBytes())
        shared = core::MediaFileActions::shareDecryptedBytes(sharePlugin, *result.existingBytes,
                                                             result.filename.value_or(QString()), result.mimeType);
    // Covers a failed preparation, a result with no content and a share call that returned false.
    // The general sentence is used when no errorMessage was given.
    if (!shared)
        actions_.snack(result.errorMessage.value_or(QStringLiteral("Không thể chuẩn bị tệp để chia sẻ.")), 4000, true);
}

void MessageSharing::copyLink(const QString& eventId)
{
    // The link is built from the two ids alone, so the message is not looked up first.
    QGuiApplication::clipboard()->setText(messageLink(actions_.roomId(), eventId));
    actions_.snack(QStringLiteral("🔗 Đã sao chép liên kết tin nhắn"));
}

void MessageSharing::download(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = actions_.message(eventId);
    if (!shown || !actions_.view())
        return;
    // This host serves a single download: it is made here and given up with deleteLater() once
    // downloadAndSave has returned. The coroutine holds it by QPointer, as it may be gone before
    // then.
    auto* host = new MessengerSnackBarHost(actions_.view());
    core::spawn([](QPointer<MessengerSnackBarHost> host, TimelineMessage shown, QString roomId,
                   QString name) -> QCoro::Task<void> {
        co_await core::MediaSaver::downloadAndSave(shown.eventId, name, shown.mediaUrl.value_or(QString()), roomId,
                                                   host, host);
        if (host)
            host->deleteLater();
    }(host, *shown, actions_.roomId(), defaultAttachmentName(*shown, QDateTime::currentMSecsSinceEpoch())));
}

void MessageSharing::saveToCloud(const QString& eventId)
{
    if (!actions_.allowed(eventId))
        return;
    // In the own cloud chat there is nothing to save, so the user is told so and no request is
    // made.
    if (actions_.selfChat()) {
        actions_.snack(QStringLiteral("ℹ️ Tin nhắn này đã nằm trong Cloud của bạn rồi!"));
        return;
    }
    if (const std::optional<TimelineMessage> shown = actions_.message(eventId))
        core::spawn(runSaveToCloud(*shown));
}

QCoro::Task<void> MessageSharing::runSaveToCloud(TimelineMessage shown)
{
    QPointer<MessageSharing> self(this);
    core::MatrixRoomService* service = actions_.rooms();
    if (!service)
        co_return;
    try {
        const QString cloudId = co_await service->saveMessageToPersonalVault(actions_.roomId(), shown);
        if (!self)
            co_return;
        // The action may be pressed long after this coroutine has ended, so its lambda carries its
        // own QPointer and its own copy of the room id.
        actions_.snackWithAction(
            QStringLiteral("☁️ Đã lưu vào Cloud của tôi thành công!"), QStringLiteral("Xem Cloud"),
            [self, cloudId] {
                if (self)
                    Q_EMIT self->cloudRoomRequested(cloudId);
            },
            QColor::fromRgba(kSuccessGreen));
    } catch (const std::exception&) {
        if (self)
            actions_.snack(QStringLiteral("Lỗi lưu vào Cloud: ") + widgets::shownError(std::current_exception()), 4000,
                           true);
    }
}

QVariantList MessageSharing::forwardRooms() const
{
    QVariantList list;
    if (core::MatrixRoomService* service = actions_.rooms())
        for (const core::RoomInfo& room : service->getRooms())
            list.push_back(roomEntry(room));
    return list;
}

QVariantList MessageSharing::matchingRooms(const QVariantList& rooms, const QString& query) const
{
    std::vector<core::RoomInfo> candidates;
    for (const QVariant& entry : rooms) {
        const QVariantMap map = entry.toMap();
        // Only id, name and avatar survive the trip through the maps; other fields keep their
        // defaults, so forwardCandidates must not be made to rely on them here. A room without an
        // avatar comes in as "" and goes out as "" again.
        core::RoomInfo room;
        room.roomId = map.value(QStringLiteral("roomId")).toString();
        room.name = map.value(QStringLiteral("name")).toString();
        room.avatarUrl = map.value(QStringLiteral("avatarUrl")).toString();
        candidates.push_back(std::move(room));
    }
    QVariantList list;
    for (const core::RoomInfo& room : forwardCandidates(candidates, query))
        list.push_back(roomEntry(room));
    return list;
}

void MessageSharing::forward(const QString& eventId, const QString& targetRoomId, const QString& targetName)
{
    if (!actions_.allowed(eventId))
        return;
    // Also without a room service: nothing to forward from.
    if (const std::optional<TimelineMessage> shown = actions_.message(eventId))
        core::spawn(runForward(*shown, targetRoomId, targetName));
    else
        actions_.toast(kForwardFailed);
}

QCoro::Task<void> MessageSharing::runForward(TimelineMessage shown, QString targetRoomId, QString targetName)
{
    QPointer<MessageSharing> self(this);
    // forward() found the message through the room service.
    core::MatrixRoomService* service = actions_.rooms();
    try {
        // An empty answer means that nothing was sent. The + binds tighter than the ?:, so
        // targetName is added to the success text only and kForwardFailed stands alone.
        const QString sent = co_await service->forwardMessage(actions_.roomId(), targetRoomId, shown);
        if (self)
            actions_.toast(sent.isEmpty() ? kForwardFailed : QStringLiteral("Đã chuyển tiếp tới ") + targetName);
    } catch (const std::exception&) {
        if (self)
            actions_.toast(QStringLiteral("Lỗi chuyển tiếp: ") + widgets::shownError(std::current_exception()));
    }
}

} // namespace tessaly::features::chat
