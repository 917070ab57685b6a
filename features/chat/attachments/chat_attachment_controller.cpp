/*
 * Collects attachments from file dialogs, drops and the clipboard, and hands them as preview items
 * to previewAndSend together with an intent captured for the session and room of that moment.
 * Dialog paths and dropped or pasted file links meet in previewFiles, while a pasted picture
 * builds its item directly. Photo, voice, screen clip and location requests produce no items here;
 * they end in a snack bar text or a signal that asks the screen to go on. The plugins live in one
 * process-wide holder, so setInputs has to run first, or the pickers report themselves
 * unavailable.
 */
#include "chat_attachment_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "core/services/screen_capture_service.h"
#include "core/utils/media_extensions.h"
#include "features/chat/attachments/attachment_outcome_texts.h"
#include "platform/plugins/audio_recorder_plugin.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/geolocation_plugin.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>

namespace tessaly::features::chat {

namespace {

// Built on the first call and shared by every controller. It holds plain pointers that nothing
// here deletes, so the plugins must outlive their use or be replaced through setInputs.
ChatAttachmentController::Inputs& inputs()
{
    static ChatAttachmentController::Inputs current;
    return current;
}

// The prefixes end in a colon and a space because the error text is appended to them directly.
const QString kImageErrorPrefix = QStringLiteral("Lỗi chọn hình ảnh: ");
const QString kVideoErrorPrefix = QStringLiteral("Gửi video thất bại: ");
const QString kFileErrorPrefix = QStringLiteral("Gửi tệp thất bại: ");
const QString kAudioErrorPrefix = QStringLiteral("Gửi tin nhắn thoại thất bại: ");

// The prefix "image_" and extension ".png" at 1700000000000 ms give "image_1700000000000.png". Two
// calls within the same millisecond give the same name.
QString stampedName(const char* prefix, const char* extension)
{
    QString name = QString::fromLatin1(prefix);
    name += QString::number(QDateTime::currentMSecsSinceEpoch());
    name += QString::fromLatin1(extension);
    return name;
}

} // namespace

const QString ChatAttachmentController::kSessionChangedText =
    QStringLiteral("Phiên đăng nhập đã đổi, tệp chưa được gửi. Hãy chọn lại tệp.");
const QString ChatAttachmentController::kBatchFailedText = QStringLiteral("Gửi tệp đính kèm thất bại");
const QString ChatAttachmentController::kCameraUnavailableText =
    QStringLiteral("Máy này không có máy ảnh để chụp ảnh. Hãy chọn ảnh từ thư viện.");
const QString ChatAttachmentController::kVoiceUnavailableText =
    QStringLiteral("Máy này không có thiết bị thu âm nên chưa thể ghi âm.");
const QString ChatAttachmentController::kScreenClipUnavailableText =
    QStringLiteral("Máy này không có công cụ cắt màn hình. Hãy dán ảnh đã chụp vào ô chat bằng Ctrl + V.");
const QString ChatAttachmentController::kLocationUnavailableText =
    QStringLiteral("Không xác định được vị trí của thiết bị nên chưa thể chia sẻ vị trí.");
const QString ChatAttachmentController::kFilePickerUnavailableText =
    QStringLiteral("Máy này không có hộp chọn tệp.");

void ChatAttachmentController::setInputs(Inputs value)
{
    // Replaces all three plugins at once: a field left unset in the value becomes null, and its
    // feature then answers as unavailable.
    inputs() = value;
}

plugins::FileSelectorPlugin* ChatAttachmentController::filePicker()
{
    // Null until setInputs has supplied one, so callers need the same null and isAvailable checks
    // as pickWith.
    return inputs().files;
}

ChatAttachmentController::ChatAttachmentController(QObject* parent)
    : QObject(parent)
{
}

void ChatAttachmentController::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    // An open preview is not affected: it keeps the room it was opened for.
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

void ChatAttachmentController::setComposerText(const QString& text)
{
    if (composerText_ == text)
        return;
    composerText_ = text;
    Q_EMIT composerTextChanged();
}

void ChatAttachmentController::setTextSending(bool sending)
{
    if (textSending_ == sending)
        return;
    textSending_ = sending;
    Q_EMIT textSendingChanged();
}

void ChatAttachmentController::setSendingMedia(bool sending)
{
    if (sendingMedia_ == sending)
        return;
    sendingMedia_ = sending;
    Q_EMIT sendingMediaChanged();
}

core::MediaSendIntent ChatAttachmentController::captureIntent(const QString& roomId) const
{
    core::MatrixService& session = core::MatrixService::instance();
    return core::MediaSendIntent::capture(session, session.userId(), roomId);
}

// On false the user has already been told, so callers just stop without a message of their own.
bool ChatAttachmentController::checkIntent(const core::MediaSendIntent& intent)
{
    core::MatrixService& session = core::MatrixService::instance();
    if (intent.isCurrent(session, session.userId()))
        return true;
    Q_EMIT snackBarRequested(kSessionChangedText);
    return false;
}

void ChatAttachmentController::pickWith(const QString& title, const QStringList& extensions, bool multiple,
                                        const QString& errorPrefix, PickedImages images)
{
    // Read afresh on each call, so a later setInputs takes effect at once.
    plugins::FileSelectorPlugin* files = inputs().files;
    if (!files || !files->isAvailable()) {
        Q_EMIT snackBarRequested(kFilePickerUnavailableText);
        return;
    }
    QList<plugins::FileTypeFilter> filters;
    // With no extensions, as from pickFiles, the dialog gets an empty filter list rather than a
    // filter that names nothing.
    if (!extensions.isEmpty())
        filters.append({.label = title, .extensions = extensions});
    QStringList paths;
    try {
        paths = files->openFiles(title, filters, multiple);
    } catch (const std::exception&) {
        Q_EMIT snackBarRequested(errorPrefix + widgets::shownError(std::current_exception()));
        return;
    }
    // previewFiles takes links, as drops deliver them, so the paths are converted. An empty result
    // stays empty and ends there without a message.
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    previewFiles(urls, errorPrefix, images);
}

void ChatAttachmentController::pickImages()
{
    pickWith(QStringLiteral("Chọn hình ảnh"), core::mediaExtensions(core::MediaExtensionKind::image), true,
             kImageErrorPrefix, PickedImages::photos);
}

void ChatAttachmentController::pickVideo()
{
    pickWith(QStringLiteral("Chọn video"), core::mediaExtensions(core::MediaExtensionKind::video), false,
             kVideoErrorPrefix);
}

void ChatAttachmentController::pickFiles()
{
    pickWith(QStringLiteral("Chọn tệp"), {}, true, kFileErrorPrefix);
}

void ChatAttachmentController::pickAudio()
{
    pickWith(QStringLiteral("Chọn tệp âm thanh"), core::mediaExtensions(core::MediaExtensionKind::audio), false,
             kAudioErrorPrefix);
}

void ChatAttachmentController::previewLocalFiles(const QList<QUrl>& urls, const QString& errorPrefix)
{
    previewFiles(urls, errorPrefix, PickedImages::asRead);
}

void ChatAttachmentController::previewFiles(const QList<QUrl>& urls, const QString& errorPrefix,
                                            PickedImages images)
{
    if (urls.isEmpty())
        return;
    // Taken before the files are read and checked after, so a session that changed in between
    // stops the batch.
    const core::MediaSendIntent intent = captureIntent(roomId_);
    QList<MediaPreviewItem> items;
    QStringList unreadable;
    for (const QUrl& url : urls) {
        LocalAttachmentRead read = readLocalAttachment(url);
        // One unreadable file does not hold back the rest: of three files with one unreadable, two
        // go on to the preview and the third is named in the snack bar.
        if (!read.item) {
            unreadable.append(read.fileName);
            continue;
        }
        // Only pickImages passes photos; files from the other pickers, drops and pastes keep this
        // false, whatever their type.
        read.item->pickedPhoto = images == PickedImages::photos;
        items.append(std::move(*read.item));
    }
    if (!unreadable.isEmpty())
        Q_EMIT snackBarRequested(unreadableFilesText(errorPrefix, unreadable));
    // Tested after the unreadable files are reported, so that message appears even when nothing is
    // left. The session check runs only when there are items to lose.
    if (items.isEmpty() || !checkIntent(intent))
        return;
    previewAndSend(std::move(items), intent, roomId_);
}

bool ChatAttachmentController::handleDroppedUrls(const QList<QUrl>& urls)
{
    QList<QUrl> local;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            local.append(url);
    // An empty list is harmless here, as previewFiles returns at once. The result tells whether
    // there were local files, not whether they could be read.
    previewLocalFiles(local, kFileErrorPrefix);
    return !local.isEmpty();
}

bool ChatAttachmentController::handlePaste()
{
    // The clipboard owns this object and may invalidate it when its contents change, so it must
    // not be kept beyond this call.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    // File links come before picture data. When the links are all web addresses, as with a picture
    // copied in a browser, handleDroppedUrls returns false and the picture itself is tried next.
    if (data->hasUrls() && handleDroppedUrls(data->urls()))
        return true;
    if (!data->hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return false;
    // The buffer writes into bytes, so bytes is declared first and outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const core::MediaSendIntent intent = captureIntent(roomId_);
    // True although nothing is sent: the paste counts as handled, so the composer does not paste
    // text as well.
    if (!checkIntent(intent))
        return true;
    QList<MediaPreviewItem> items;
    items.append(buildMediaPreviewItem(bytes, stampedName("image_", ".png"), QStringLiteral("image/png")));
    previewAndSend(std::move(items), intent, roomId_);
    return true;
}

void ChatAttachmentController::takePhoto()
{
    // The desktop's pickers read files; there is no camera source behind them.
    Q_EMIT snackBarRequested(kCameraUnavailableText);
}

void ChatAttachmentController::recordVoice()
{
    // Only checks that a recorder is there; the recording itself is left to whoever handles the
    // signal.
    plugins::AudioRecorderPlugin* recorder = inputs().recorder;
    if (!recorder || !recorder->isAvailable()) {
        Q_EMIT snackBarRequested(kVoiceUnavailableText);
        return;
    }
    Q_EMIT voiceRecorderRequested();
}

void ChatAttachmentController::openScreenClip()
{
#ifdef Q_OS_WIN
    // The continuation may run after the screen has closed, so it captures a QPointer by value and
    // tests it before emitting.
    QPointer<ChatAttachmentController> self(this);
    core::ScreenCaptureService::openWindowsSnippingTool().then([self](bool opened) {
        if (!self)
            return;
        Q_EMIT self->snackBarRequested(opened ? QStringLiteral("✂️ Chụp/cắt xong, nhấn Ctrl + V vào ô chat để gửi ảnh!")
                                              : QStringLiteral("Không mở được Snipping Tool. Hãy nhấn Win + Shift + S "
                                                               "rồi Ctrl + V."));
    });
#else
    Q_EMIT snackBarRequested(kScreenClipUnavailableText);
#endif
}

void ChatAttachmentController::shareLocation()
{
    plugins::GeolocationPlugin* position = inputs().position;
    if (!position || !position->isAvailable()) {
        Q_EMIT snackBarRequested(kLocationUnavailableText);
        return;
    }
    Q_EMIT shareLocationRequested();
}

void ChatAttachmentController::sendLocationResult(const QString& result)
{
    // The room id is copied into the coroutine, so switching rooms afterwards does not redirect
    // the location.
    core::spawn(sendLocation(result, roomId_));
}

} // namespace tessaly::features::chat
