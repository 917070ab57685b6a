/*
 * Passes decrypted attachments to the share sheet or to the saver, and shows short messages about
 * it. Sharing goes through one process-wide plugin pointer, which setSharePlugin() has to fill
 * first. shareEvent() reports its outcome to the awaiting caller, while save() starts a background
 * task and returns at once.
 */
#include "features/chat/media_viewer/chat_media_files.h"

#include "core/media/media_file_actions.h"
#include "core/rooms/media/media_saver.h"
#include "core/services/guarded_zone.h"
#include "features/chat/message_actions/messenger_snack_bar_host.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

// Returns a reference so that the setter and the readers use the same pointer. It is null until
// set and is not owned here.
plugins::SharePlugin*& sharePlugin()
{
    static plugins::SharePlugin* held = nullptr;
    return held;
}

} // namespace

void ChatMediaFiles::setSharePlugin(plugins::SharePlugin* share)
{
    sharePlugin() = share;
}

// The arguments are taken by value because the coroutine frame must keep them across the wait.
QCoro::Task<MediaShareOutcome> ChatMediaFiles::shareEvent(QString eventId, QString fileName, QString roomId,
                                                         std::optional<QString> mimeType,
                                                         std::optional<QByteArray> existingBytes)
{
    MediaShareOutcome outcome;
    core::MediaDownloadResult result;
    try {
        result = co_await core::MediaSaver::prepareDecryptedFileForShare(eventId, fileName, roomId,
                                                                        std::move(existingBytes), mimeType);
    } catch (const std::exception&) {
        // A standard exception becomes an error text in the outcome, so callers handle it like an
        // unsuccessful result.
        outcome.error = widgets::shownError(std::current_exception());
        co_return outcome;
    }
    if (!result.isSuccess) {
        outcome.error = result.errorMessage;
        co_return outcome;
    }
    outcome.prepared = true;
    const QString name = result.filename.value_or(fileName);
    // A file on disk is preferred over bytes in memory. With neither, the outcome stays prepared
    // but not opened.
    if (result.hasFile())
        outcome.opened = core::MediaFileActions::shareDecryptedFile(sharePlugin(), name, result.mimeType, *result.path);
    else if (result.hasBytes())
        outcome.opened = core::MediaFileActions::shareDecryptedBytes(sharePlugin(), *result.existingBytes, name,
                                                                     result.mimeType);
    co_return outcome;
}

bool ChatMediaFiles::shareBytes(const QByteArray& bytes, const QString& fileName, const QString& mimeType)
{
    return core::MediaFileActions::shareDecryptedBytes(sharePlugin(), bytes, fileName, mimeType);
}

void ChatMediaFiles::save(QQuickItem* view, const QString& eventId, const QString& fileName, const QString& mediaUrl,
                          const QString& roomId, const std::optional<QString>& mimeType)
{
    // On the heap because the download goes on after this function returns; a null view means
    // saving without messages.
    auto* host = view ? new MessengerSnackBarHost(view) : nullptr;
    // The lambda captures nothing and takes parameters instead: they are copied into the coroutine
    // frame, whereas captures would die with the temporary lambda.
    core::spawn([](QPointer<MessengerSnackBarHost> host, QPointer<QQuickItem> view, QString eventId, QString fileName,
                   QString mediaUrl, QString roomId, std::optional<QString> mimeType) -> QCoro::Task<void> {
        co_await core::MediaSaver::downloadAndSave(eventId, fileName, mediaUrl, roomId, view.data(), host.data(),
                                                   mimeType);
        // The host can be destroyed during the download, which clears the pointer.
        if (host)
            host->deleteLater();
    }(host, view, eventId, fileName, mediaUrl, roomId, mimeType));
}

void ChatMediaFiles::tell(QQuickItem* view, const QString& text, int durationMs, bool error)
{
    if (!view)
        return;
    MessengerSnackBarHost host(view);
    // Only an error sets a background; otherwise the field is left without a value.
    host.replaceSnackBar(
        {.text = text,
         .background = error ? std::optional<quint32>(core::SnackBarHost::kErrorBackground) : std::nullopt,
         .duration = std::chrono::milliseconds(durationMs)});
}

} // namespace tessaly::features::chat
