/*
 * Shares, opens and copies decrypted media. shareDecryptedBytes writes a file into the private
 * share folder and continues in shareDecryptedFile, which hands it over and then either removes it
 * or leaves it for the clean-up at exit. Copying a message is a coroutine, since an image's bytes
 * may have to be fetched first. The clean-up hook is connected once and shared with ExternalOpen.
 */
#include "core/media/media_file_actions.h"

#include "core/media/media_filename_sanitizer.h"
#include "core/media/media_mime_resolver.h"
#include "core/media/private_share_folder.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/share_plugin.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace tessaly::core {
namespace {

QString sanitizedName(const QString& fileName, const std::optional<QString>& mimeType)
{
    return MediaFilenameSanitizer::sanitize(fileName, MediaMimeResolver::resolve(fileName, mimeType));
}

// Folds each way a share can fail into false, so the caller has one case in which to remove the
// copy.
bool handedOver(plugins::SharePlugin* share, const QString& fileName, const std::optional<QString>& mimeType,
                const QString& path)
{
    if (!share || !share->isAvailable())
        return false;
    try {
        // The name is the subject; the share sheet takes the file itself.
        share->share(sanitizedName(fileName, mimeType), {path});
        return true;
    } catch (const plugins::PluginUnavailable&) {
        return false;
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("MediaFileActions.shareDecryptedFile error: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

// The view may have been destroyed while a coroutine was suspended; the QPointer is null by then
// and the message is dropped.
void toast(const ToastTarget& view, const QString& message)
{
    if (view.view && view.show)
        view.show(message);
}

} // namespace

bool MediaFileActions::shareDecryptedBytes(plugins::SharePlugin* share, const QByteArray& bytes,
                                           const QString& fileName, const std::optional<QString>& mimeType)
{
    if (bytes.isEmpty())
        return false;
    try {
        // The type is resolved once and used for both the name and the share call. The name must
        // be sanitized before it is joined to the folder, because resolveCollisionSafeFile takes
        // it as it is.
        const QString type = MediaMimeResolver::resolve(fileName, mimeType);
        const QString name = MediaFilenameSanitizer::sanitize(fileName, type);
        const QString path = MediaFilenameSanitizer::resolveCollisionSafeFile(private_share_folder::path(), name);
        private_share_folder::writeNewFile(path, bytes);
        return shareDecryptedFile(share, name, type, path);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("MediaFileActions.shareDecryptedBytes error: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

bool MediaFileActions::shareDecryptedFile(plugins::SharePlugin* share, const QString& fileName,
                                          const std::optional<QString>& mimeType, const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        debugConsole(QStringLiteral("MediaFileActions.shareDecryptedFile: file does not exist"));
        return false;
    }
    // After a failed share no other program needs the copy, so it goes at once. After a successful
    // one the receiver may still be reading, so removal waits for the quit.
    if (!handedOver(share, fileName, mimeType, path)) {
        private_share_folder::removeFile(path);
        return false;
    }
    removeSharedCopiesAtExit();
    return true;
}

void MediaFileActions::removeSharedCopiesAtExit()
{
    static bool connected = false;
    // Without an application object the flag stays false, so a later call can still connect. Once
    // set, it keeps repeated shares and opens from stacking up handlers.
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        MediaFileActions::removeSharedCopies();
    });
}

bool MediaFileActions::openFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    // A program or launcher would run: its folder opens instead, and the user decides.
    const QString target = MediaFilenameSanitizer::runsWhenOpened(file.fileName()) ? file.absolutePath() : path;
    // A file URL: no part of the path reaches a command interpreter.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

// The arguments are taken by value because the coroutine frame must own them: after the suspension
// below, references to a caller's variables could dangle.
QCoro::Task<bool> MediaFileActions::copyMessageToClipboard(ToastTarget view, CopiedMessage message,
                                                          MessageImageSources images)
{
    if (!message.isImage) {
        QGuiApplication::clipboard()->setText(message.body);
        toast(view, QStringLiteral("📋 Đã sao chép nội dung tin nhắn"));
        co_return true;
    }
    std::optional<QByteArray> bytes = images.memoryCache ? images.memoryCache(message.eventId) : std::nullopt;
    // Empty cached bytes count as a miss. The room service is awaited only then, so a cache hit
    // completes without suspending.
    if ((!bytes || bytes->isEmpty()) && images.roomService)
        bytes = co_await images.roomService();
    if (!bytes || bytes->isEmpty()) {
        toast(view, QStringLiteral("Không thể lấy dữ liệu hình ảnh để sao chép"));
        co_return false;
    }
    // The bytes only prove that the image can be had; the clipboard receives text. The body stands
    // in when there is no file name at all, whereas a present but empty name is used as it is.
    QGuiApplication::clipboard()->setText(message.filename.value_or(message.body));
    toast(view, QStringLiteral("📋 Đã sao chép tên hình ảnh"));
    co_return true;
}

void MediaFileActions::removeSharedCopies()
{
    private_share_folder::removeAll();
}

} // namespace tessaly::core
