#include "features/chat/message_actions/message_actions_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/media/media_file_actions.h"
#include "core/media/pending_media_message.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/media_saver.h"
#include "core/rooms/starred_message.h"
#include "core/services/chat_clock_format.h"
#include "core/services/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/services/read_receipt_privacy.h"
#include "features/chat/models/hidden_message_store.h"
#include "features/chat/models/message_action_rules.h"
#include "features/chat/models/message_pin.h"
#include "features/chat/message_actions/quick_template_store.h"
#include "features/chat/models/read_receipt_time_label.h"
#include "features/chat/message_actions/messenger_snack_bar_host.h"
#include "platform/plugins/text_to_speech_plugin.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

MessageActionsController::Inputs& inputs()
{
    static MessageActionsController::Inputs held;
    return held;
}

const QString kRecallReason = QStringLiteral("User deleted message");
const QString kForwardFailed = QStringLiteral("Không thể chuyển tiếp tin nhắn");
// The room service comes with the session.
const QString kSignedOut = QStringLiteral("chưa đăng nhập");
constexpr quint32 kSuccessGreen = 0xFF2E7D32;

QString ownUserId()
{
    return core::MatrixService::instance().userId().value_or(QString());
}

QVariantMap roomEntry(const core::RoomInfo& room)
{
    return {{QStringLiteral("roomId"), room.roomId},
            {QStringLiteral("name"), room.name},
            {QStringLiteral("avatarUrl"), room.avatarUrl.value_or(QString())}};
}

QString oneLine(QString text)
{
    return text.replace(u'\n', u' ');
}

} // namespace

void MessageActionsController::setInputs(Inputs held)
{
    inputs() = held;
}

MessageActionsController::MessageActionsController(QObject* parent)
    : QObject(parent), nowMs_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    connect(&core::ReadReceiptPrivacy::changes(), &core::ReadReceiptPrivacyChanges::changed, this,
            &MessageActionsController::receiptsChanged);
}

MessageActionsController::~MessageActionsController()
{
    disconnect(receiptsConnection_);
}

void MessageActionsController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    lastMenuAt_.reset();
    followReceipts();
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

void MessageActionsController::setReceiptsEventId(const QString& eventId)
{
    if (eventId == receiptsEventId_)
        return;
    receiptsEventId_ = eventId;
    followReceipts();
    Q_EMIT receiptsChanged();
}

void MessageActionsController::followReceipts()
{
    disconnect(receiptsConnection_);
    core::MatrixRoomService* service = rooms();
    if (!service || receiptsEventId_.isEmpty())
        return;
    receiptsConnection_ = service->receiptUpdatesFor(roomId_, this, [this](const QString&) { Q_EMIT receiptsChanged(); });
}

QVariantList MessageActionsController::readers() const
{
    QVariantList list;
    core::MatrixRoomService* service = rooms();
    const std::optional<TimelineMessage> shown = message(receiptsEventId_);
    if (!service || !shown || !service->clientOrNull())
        return list;
    const QDateTime now = QDateTime::currentDateTime();
    for (const core::ReadReceiptInfo& reader : service->getEventReadReceipts(roomId_, receiptsEventId_)) {
        const bool opaque = reader.userId.contains(u'=') || reader.userId.contains(u'/') || reader.userId.contains(u'+')
                            || reader.userId.size() >= 24;
        list.push_back(QVariantMap{
            {QStringLiteral("userId"), reader.userId},
            {QStringLiteral("displayName"), reader.displayName},
            {QStringLiteral("avatarUrl"), reader.avatarUrl.value_or(QString())},
            {QStringLiteral("showsUserId"), reader.userId != reader.displayName && !opaque},
            {QStringLiteral("timeLabel"), readReceiptTimeLabel(reader.readAt, shown->timestamp, reader.isExact, now)}});
    }
    return list;
}

core::MatrixRoomService* MessageActionsController::rooms() const
{
    return core::MatrixRoomService::existing();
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
    Q_EMIT told(text, error);
    if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr) {
        messenger->hideCurrent();
        messenger->showSnackBar(
            {.message = text, .error = error, .duration = std::chrono::milliseconds(durationMs)});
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
    const bool redactOthers = room && mayRedactOthers(*room, ownUserId());
    const MessageMenuFlags flags = messageMenuFlags(*shown, redactOthers, service->isMessagePinned(roomId_, eventId),
                                                    service->isMessageStarred(eventId));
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
    const qint64 now = nowMs_();
    if (lastMenuAt_ && now - *lastMenuAt_ < kMenuRepeatMs)
        return false;
    lastMenuAt_ = now;
    return true;
}

QVariantMap MessageActionsController::placeContextMenu(double x, double y, double width, double height,
                                                       int entries) const
{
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
    return contextMenuReactions();
}

bool MessageActionsController::allowed(const QString& eventId)
{
    if (!core::PendingMediaMessage::isLocalId(eventId))
        return true;
    snack(core::PendingMediaMessage::actionRefusal());
    return false;
}

void MessageActionsController::copy(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = message(eventId);
    core::MatrixRoomService* service = rooms();
    if (!shown)
        return;
    core::ToastTarget target{QPointer<QObject>(view_.data()), [this](const QString& text) { toast(text); }};
    core::CopiedMessage copied{shown->eventId, shown->type == MessageType::image, shown->body, shown->filename};
    core::MessageImageSources images;
    if (service)
        images.roomService = [service, roomId = roomId_, eventId]() {
            return service->downloadAttachmentBytes(roomId, eventId);
        };
    core::spawn([](core::ToastTarget target, core::CopiedMessage copied,
                   core::MessageImageSources images) -> QCoro::Task<void> {
        co_await core::MediaFileActions::copyMessageToClipboard(std::move(target), std::move(copied), std::move(images));
    }(std::move(target), std::move(copied), std::move(images)));
}

void MessageActionsController::recall(const QString& eventId)
{
    if (allowed(eventId))
        core::spawn(runRecall(eventId));
}

QCoro::Task<void> MessageActionsController::runRecall(QString eventId)
{
    QPointer<MessageActionsController> self(this);
    core::MatrixRoomService* service = rooms();
    if (!service) {
        snack(QStringLiteral("Lỗi thu hồi tin nhắn: ") + kSignedOut, 4000, true);
        co_return;
    }
    try {
        const bool sent = co_await service->deleteMessage(eventId, roomId_, kRecallReason);
        if (!self)
            co_return;
        if (sent)
            snack(QStringLiteral("Đã thu hồi tin nhắn thành công"));
        else
            snack(QStringLiteral("Lỗi thu hồi tin nhắn: Không tìm thấy tin nhắn trong phòng"), 4000, true);
    } catch (const std::exception& error) {
        if (self)
            snack(QStringLiteral("Lỗi thu hồi tin nhắn: ") + core::errorText(error), 4000, true);
    }
}

void MessageActionsController::deleteForMe(const QString& eventId)
{
    if (!allowed(eventId) || eventId.isEmpty())
        return;
    Q_EMIT hiddenForMe(eventId);
    HiddenMessageStore::add(ownUserId(), roomId_, eventId);
    snack(QStringLiteral("Đã xóa tin nhắn trên thiết bị này (người khác vẫn thấy)"), 3000);
}

void MessageActionsController::report(const QString& eventId)
{
    if (allowed(eventId))
        core::spawn(runReport(eventId));
}

QCoro::Task<void> MessageActionsController::runReport(QString eventId)
{
    QPointer<MessageActionsController> self(this);
    core::MatrixRoomService* service = rooms();
    if (!service) {
        snack(QStringLiteral("Không gửi được báo cáo: ") + kSignedOut, 4000, true);
        co_return;
    }
    try {
        const bool reported = co_await service->reportMessage(roomId_, eventId);
        if (!self)
            co_return;
        if (reported)
            snack(QStringLiteral("Đã gửi báo cáo cho Quản trị viên"));
        else
            snack(QStringLiteral("Không gửi được báo cáo: Không tìm thấy phòng"), 4000, true);
    } catch (const std::exception& error) {
        if (self)
            snack(QStringLiteral("Không gửi được báo cáo: ") + core::errorText(error), 4000, true);
    }
}

void MessageActionsController::share(const QString& eventId)
{
    if (const std::optional<TimelineMessage> shown = message(eventId))
        core::spawn(runShare(*shown));
}

QCoro::Task<void> MessageActionsController::runShare(TimelineMessage shown)
{
    const bool media = shown.type == MessageType::image || shown.type == MessageType::video
                       || shown.type == MessageType::file || shown.type == MessageType::audio;
    if (!media || shown.eventId.isEmpty()) {
        const QString text = shown.body.trimmed();
        if (text.isEmpty()) {
            snack(QStringLiteral("Tin nhắn này không có nội dung văn bản để chia sẻ."));
            co_return;
        }
        QGuiApplication::clipboard()->setText(text);
        snack(QStringLiteral("📋 Đã sao chép nội dung vào bộ nhớ tạm — dán (Ctrl+V) để chia sẻ ra ứng dụng khác."), 3000);
        co_return;
    }
    QPointer<MessageActionsController> self(this);
    snack(QStringLiteral("Đang chuẩn bị tệp để chia sẻ..."), 2000);
    core::MediaDownloadResult result;
    try {
        result = co_await core::MediaSaver::prepareDecryptedFileForShare(shown.eventId, defaultShareName(shown), roomId_);
    } catch (const std::exception& error) {
        result.errorMessage = core::errorText(error);
    }
    if (!self)
        co_return;
    bool shared = false;
    if (result.isSuccess && result.hasFile())
        shared = core::MediaFileActions::shareDecryptedFile(inputs().share, result.filename.value_or(QString()),
                                                            result.mimeType, *result.path);
    else if (result.isSuccess && result.hasBytes())
        shared = core::MediaFileActions::shareDecryptedBytes(inputs().share, *result.existingBytes,
                                                             result.filename.value_or(QString()), result.mimeType);
    if (!shared)
        snack(result.errorMessage.value_or(QStringLiteral("Không thể chuẩn bị tệp để chia sẻ.")), 4000, true);
}

void MessageActionsController::copyLink(const QString& eventId)
{
    QGuiApplication::clipboard()->setText(messageLink(roomId_, eventId));
    snack(QStringLiteral("🔗 Đã sao chép liên kết tin nhắn"));
}

void MessageActionsController::download(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = message(eventId);
    if (!shown || !view_)
        return;
    auto* host = new MessengerSnackBarHost(view_);
    core::spawn([](QPointer<MessengerSnackBarHost> host, TimelineMessage shown, QString roomId,
                   QString name) -> QCoro::Task<void> {
        co_await core::MediaSaver::downloadAndSave(shown.eventId, name, shown.mediaUrl.value_or(QString()), roomId,
                                                   host, host);
        if (host)
            host->deleteLater();
    }(host, *shown, roomId_, defaultAttachmentName(*shown, QDateTime::currentMSecsSinceEpoch())));
}

void MessageActionsController::toggleStar(const QString& eventId)
{
    if (!allowed(eventId))
        return;
    if (const std::optional<TimelineMessage> shown = message(eventId))
        core::spawn(runStar(*shown));
    else
        snack(QStringLiteral("Không đánh dấu sao được tin nhắn"), 4000, true);
}

QCoro::Task<void> MessageActionsController::runStar(TimelineMessage shown)
{
    QPointer<MessageActionsController> self(this);
    core::MatrixRoomService* service = rooms();
    std::optional<bool> starred;
    try {
        if (service)
            starred = co_await service->toggleStarMessage(roomId_, shown);
    } catch (const std::exception&) {
        starred.reset();
    }
    if (!self)
        co_return;
    if (!starred) {
        // Both menus tell of it: silence would read as done.
        snack(QStringLiteral("Không đánh dấu sao được tin nhắn"), 4000, true);
        co_return;
    }
    snack(*starred ? QStringLiteral("⭐ Đã đánh dấu sao tin nhắn") : QStringLiteral("☆ Đã bỏ đánh dấu sao tin nhắn"));
}

void MessageActionsController::togglePin(const QString& eventId)
{
    if (allowed(eventId))
        core::spawn(runPin(eventId));
}

QCoro::Task<void> MessageActionsController::runPin(QString eventId)
{
    QPointer<MessageActionsController> self(this);
    const MessagePinAnswer answer = co_await toggleMessagePin(roomId_, eventId);
    if (self)
        toast(answer.text);
}

void MessageActionsController::saveToCloud(const QString& eventId)
{
    if (!allowed(eventId))
        return;
    if (selfChat_) {
        snack(QStringLiteral("ℹ️ Tin nhắn này đã nằm trong Cloud của bạn rồi!"));
        return;
    }
    if (const std::optional<TimelineMessage> shown = message(eventId))
        core::spawn(runSaveToCloud(*shown));
}

QCoro::Task<void> MessageActionsController::runSaveToCloud(TimelineMessage shown)
{
    QPointer<MessageActionsController> self(this);
    core::MatrixRoomService* service = rooms();
    if (!service)
        co_return;
    try {
        const QString cloudId = co_await service->saveMessageToPersonalVault(roomId_, shown);
        if (!self)
            co_return;
        Q_EMIT told(QStringLiteral("☁️ Đã lưu vào Cloud của tôi thành công!"), false);
        if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr) {
            messenger->hideCurrent();
            messenger->showSnackBar({.message = QStringLiteral("☁️ Đã lưu vào Cloud của tôi thành công!"),
                                     .background = QColor::fromRgba(kSuccessGreen),
                                     .actionLabel = QStringLiteral("Xem Cloud"),
                                     .action = [self, cloudId] {
                                         if (self)
                                             Q_EMIT self->cloudRoomRequested(cloudId);
                                     }});
        }
    } catch (const std::exception& error) {
        if (self)
            snack(QStringLiteral("Lỗi lưu vào Cloud: ") + core::errorText(error), 4000, true);
    }
}

QVariantList MessageActionsController::forwardRooms() const
{
    QVariantList list;
    if (core::MatrixRoomService* service = rooms())
        for (const core::RoomInfo& room : service->getRooms())
            list.push_back(roomEntry(room));
    return list;
}

QVariantList MessageActionsController::matchingRooms(const QVariantList& rooms, const QString& query) const
{
    std::vector<core::RoomInfo> candidates;
    for (const QVariant& entry : rooms) {
        const QVariantMap map = entry.toMap();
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

void MessageActionsController::forward(const QString& eventId, const QString& targetRoomId, const QString& targetName)
{
    if (!allowed(eventId))
        return;
    // Also without a room service: nothing to forward from.
    if (const std::optional<TimelineMessage> shown = message(eventId))
        core::spawn(runForward(*shown, targetRoomId, targetName));
    else
        toast(kForwardFailed);
}

QCoro::Task<void> MessageActionsController::runForward(TimelineMessage shown, QString targetRoomId,
                                                       QString targetName)
{
    QPointer<MessageActionsController> self(this);
    // forward() found the message through the room service.
    core::MatrixRoomService* service = rooms();
    try {
        const QString sent = co_await service->forwardMessage(roomId_, targetRoomId, shown);
        if (self)
            toast(sent.isEmpty() ? kForwardFailed : QStringLiteral("Đã chuyển tiếp tới ") + targetName);
    } catch (const std::exception& error) {
        if (self)
            toast(QStringLiteral("Lỗi chuyển tiếp: ") + core::errorText(error));
    }
}

QVariantList MessageActionsController::reminderRows() const
{
    QVariantList list;
    for (const ReminderRow& row : chat::reminderRows(QDateTime::currentDateTime()))
        list.push_back(QVariantMap{{QStringLiteral("choice"), int(row.choice)}, {QStringLiteral("label"), row.label}});
    return list;
}

void MessageActionsController::remindIn(const QString& eventId, int choice)
{
    const QDateTime now = QDateTime::currentDateTime();
    const std::optional<TimelineMessage> shown = message(eventId);
    if (shown)
        core::spawn(runReminder(*shown, reminderTime(ReminderChoice(choice), now, now)));
}

void MessageActionsController::remindAt(const QString& eventId, const QDateTime& at)
{
    if (!at.isValid() || at <= QDateTime::currentDateTime()) {
        snack(QStringLiteral("Vui lòng chọn thời điểm trong tương lai."));
        return;
    }
    if (const std::optional<TimelineMessage> shown = message(eventId))
        core::spawn(runReminder(*shown, at));
}

QCoro::Task<void> MessageActionsController::runReminder(TimelineMessage shown, QDateTime at)
{
    QPointer<MessageActionsController> self(this);
    core::MatrixRoomService* service = rooms();
    if (!service)
        co_return;
    try {
        const auto reminder = co_await service->addPersonalMessageReminder(shown, at, roomId_);
        if (!self)
            co_return;
        if (reminder)
            snack(QStringLiteral("⏰ Đã đặt nhắc hẹn tin nhắn lúc ") + reminderTimeText(at));
        else
            snack(QStringLiteral("Không đặt được nhắc hẹn: chưa đăng nhập"), 4000, true);
    } catch (const std::exception& error) {
        // Not in the account data: it would be gone after a restart.
        if (self)
            snack(QStringLiteral("Không lưu được nhắc hẹn: ") + core::errorText(error), 4000, true);
    }
}

QVariantMap MessageActionsController::eventDetails(const QString& eventId) const
{
    const std::optional<TimelineMessage> shown = message(eventId);
    if (!shown)
        return {};
    return {{QStringLiteral("eventId"), shown->eventId},
            {QStringLiteral("sender"), shown->senderName + QStringLiteral(" (")
                                           + (shown->senderId.isEmpty() && shown->isMe ? ownUserId() : shown->senderId) + u')'},
            {QStringLiteral("time"), shown->timestamp.toString(Qt::ISODateWithMs)},
            {QStringLiteral("type"), QStringLiteral("MessageType.") + core::messageTypeName(shown->type)},
            {QStringLiteral("body"), shown->body}};
}

QString MessageActionsController::selectableText(const QString& eventId) const
{
    const std::optional<TimelineMessage> shown = message(eventId);
    return shown ? selectableMessageText(shown->body) : QString();
}

QString MessageActionsController::sentAtText(const QString& eventId) const
{
    const std::optional<TimelineMessage> shown = message(eventId);
    if (!shown)
        return {};
    QString text = core::ChatClockFormat::clockForActiveAccount(shown->timestamp);
    if (shown->timestamp.date() != QDate::currentDate())
        text += u' ' + shown->timestamp.toString(QStringLiteral("dd/MM"));
    return text;
}

void MessageActionsController::copyText(const QString& text, const QString& notice, bool asToast)
{
    QGuiApplication::clipboard()->setText(text);
    if (asToast)
        toast(notice);
    else
        snack(notice);
}

void MessageActionsController::speak(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = message(eventId);
    const QString text = shown ? shown->body.trimmed() : QString();
    if (text.isEmpty())
        return;
    using Outcome = plugins::TextToSpeechPlugin::Outcome;
    plugins::TextToSpeechPlugin* speech = inputs().speech;
    const Outcome outcome = speech ? speech->speak(text, QLocale(QLocale::Vietnamese, QLocale::Vietnam)) : Outcome::failed;
    if (outcome == Outcome::failed) {
        snack(QStringLiteral("Thiết bị chưa có dịch vụ đọc văn bản. Hãy cài \"Dịch vụ chuyển văn bản thành giọng nói\" "
                             "trong Cài đặt hệ thống."));
        return;
    }
    const QString lead = outcome == Outcome::inLocale ? QStringLiteral("🔊 Đang đọc tiếng Việt")
                                                      : QStringLiteral("🔊 Đang đọc (thiết bị chưa có giọng tiếng Việt)");
    const QString spoken = lead + QStringLiteral(": \"") + oneLine(text) + u'"';
    Q_EMIT told(spoken, false);
    if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr) {
        messenger->hideCurrent();
        messenger->showSnackBar({.message = spoken,
                                 .actionLabel = QStringLiteral("Dừng"),
                                 .action = [] {
                                     if (inputs().speech)
                                         inputs().speech->stop();
                                 }});
    }
}

void MessageActionsController::stopSpeaking()
{
    if (inputs().speech)
        inputs().speech->stop();
}

void MessageActionsController::saveTemplate(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = message(eventId);
    const QString text = shown ? selectableMessageText(shown->body) : QString();
    if (text.isEmpty()) {
        snack(QStringLiteral("Tin nhắn này không có nội dung để lưu làm mẫu."), 4000, true);
        return;
    }
    QuickTemplateStore::add(ownUserId(), text);
    snack(QStringLiteral("⚡ Đã lưu vào danh sách Tin nhắn nhanh"));
}

} // namespace tessaly::features::chat
