/*
 * Fetches a chat attachment's decrypted bytes, writes them to the Downloads or share folder, and
 * turns the outcome into a MediaDownloadResult. A download shows a progress snack bar, asks the
 * room service for the bytes and, for a room known to be unencrypted, may fall back to a streamed
 * GET of the media URL. Type and name are settled up front in a NamedFile that the later steps
 * pass along. Failures become a MediaDownloadErrorInfo, which feeds both the snack bar and the
 * result. The snack bar host is held in a QPointer because it can be destroyed while a download
 * waits.
 */
#include "core/rooms/media/media_saver.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/room_attachment_bytes.h"
#include "core/media/media_download_error_classifier.h"
#include "core/media/media_file_actions.h"
#include "core/media/media_filename_sanitizer.h"
#include "core/media/media_mime_resolver.h"
#include "core/media/private_share_folder.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/media_direct_download.h"
#include "core/rooms/media/media_save_folders.h"
#include "core/utils/snack_bar_host.h"
#include "platform/matrix/matrix_client.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;

// Both labels are handed back as the result's location; this one also appears in the snack bar
// texts.
const QString kDownloadsLocation = QStringLiteral("Thư mục Tải xuống");
const QString kShareLocation = QStringLiteral("Thư mục tạm chia sẻ");
constexpr auto kSavedDuration = 5s;

// The resolved type and the sanitized name travel together, so messages, the write and the result
// start from the same pair. It is filled by position, type first, so the field order matters.
struct NamedFile {
    QString mimeType;
    QString name;
};

// The type is resolved first because the sanitizer takes it along with the raw name.
NamedFile nameAndType(const QString& fileName, const std::optional<QString>& mimeType)
{
    const QString type = MediaMimeResolver::resolve(fileName, mimeType);
    return {type, MediaFilenameSanitizer::sanitize(fileName, type)};
}

// An empty array counts as missing, just like no value, so a zero-length answer leads to the
// fallback or an error instead of an empty file.
bool hasBytes(const std::optional<QByteArray>& bytes)
{
    return bytes && !bytes->isEmpty();
}

// Does nothing when no host was found or it was destroyed during a wait. Replacing instead of
// queueing lets the outcome take the place of the progress message at once.
void show(const QPointer<SnackBarHost>& host, const SnackBarContent& content)
{
    if (host)
        host->replaceSnackBar(content);
}

SnackBarContent errorSnackBar(const QString& text)
{
    SnackBarContent content;
    content.text = text;
    content.background = SnackBarHost::kErrorBackground;
    return content;
}

// The path, location and existingBytes stay at their defaults; only the file's identity and the
// error are filled in.
MediaDownloadResult failure(const NamedFile& file, const MediaDownloadErrorInfo& info)
{
    MediaDownloadResult result;
    result.mimeType = file.mimeType;
    result.filename = file.name;
    result.errorKind = info.kind;
    result.errorMessage = info.message;
    return result;
}

// The string parameters share one type, so swapped arguments still compile: the order is path,
// type, name, location. The bytes are none when the file was streamed to disk and never held in
// memory.
MediaDownloadResult success(const QString& path, const QString& mimeType, const QString& filename,
                            const QString& location, const std::optional<QByteArray>& bytes)
{
    MediaDownloadResult result;
    result.path = path;
    result.mimeType = mimeType;
    result.filename = filename;
    result.location = location;
    result.isSuccess = true;
    result.existingBytes = bytes;
    return result;
}

// Tells the two save failures apart by code: a permission_denied error asks the user to grant
// storage access, while any other code, such as write_failed, asks to check the free space.
MediaDownloadErrorInfo mediaStoreError(const MediaSaveError& error, const QString& name)
{
    const QString quoted = u'"' + name + u'"';
    if (error.code() == QLatin1String(MediaSaveError::kPermissionDenied))
        return {MediaDownloadErrorKind::storagePermission,
                QStringLiteral("Chưa có quyền lưu tệp ") + quoted
                    + QStringLiteral(". Hãy cấp quyền Bộ nhớ cho ứng dụng trong Cài đặt rồi thử lại.")};
    return {MediaDownloadErrorKind::storagePermission,
            QStringLiteral("Không thể lưu tệp ") + quoted
                + QStringLiteral(" vào thiết bị. Vui lòng kiểm tra dung lượng trống rồi thử lại.")};
}

SnackBarContent savedSnackBar(const QString& path, const QString& writtenName, const QPointer<SnackBarHost>& host)
{
    SnackBarContent content;
    content.text = QStringLiteral("Đã lưu ") + writtenName + QStringLiteral(" vào ") + kDownloadsLocation;
    content.background = MediaSaver::kSavedBackground;
    content.duration = kSavedDuration;
    // Runs later, when the user taps the action, so it captures copies of the path and the guarded
    // host, not references to this call's parameters.
    const auto open = [path, host] {
        if (MediaFileActions::openFile(path))
            return;
        SnackBarContent notOpened;
        notOpened.text = QStringLiteral("Không mở được tệp. Tệp vẫn đã lưu trong ") + kDownloadsLocation + u'.';
        show(host, notOpened);
    };
    // Such a file is never run from here: the action opens its folder and says so.
    const bool folderOnly = MediaFilenameSanitizer::runsWhenOpened(writtenName);
    content.action = SnackBarAction{folderOnly ? QStringLiteral("Mở thư mục") : QStringLiteral("Mở"), 0xFFFFFFFF, open};
    return content;
}

// The file is in the Downloads folder: says so and hands it out.
MediaDownloadResult announceSaved(const QString& path, const NamedFile& file, const QPointer<SnackBarHost>& host,
                                  const std::optional<QByteArray>& bytes)
{
    // The name is read back from the path because saveNewFile avoids names already taken: the file
    // on disk may be called something other than file.name, and the user needs the real one.
    const QString written = QFileInfo(path).fileName();
    show(host, savedSnackBar(path, written, host));
    return success(path, file.mimeType, written, kDownloadsLocation, bytes);
}

// Formats the limit in units of 1024 * 1024 bytes with one decimal and drops a trailing ".0":
// 52428800 bytes gives "50.0" and is shown as 50 MB, while 1572864 bytes stays 1.5 MB.
MediaDownloadErrorInfo tooLargeError(const media_direct_download::TooLarge& error, const QString& name)
{
    QString megabytes = QString::number(double(error.limitBytes()) / (1024 * 1024), 'f', 1);
    if (megabytes.endsWith(QStringLiteral(".0")))
        megabytes.chop(2);
    const QString text = QStringLiteral("Tệp tin \"") + name + QStringLiteral("\" quá lớn để tải về (giới hạn ")
        + megabytes + QStringLiteral(" MB).");
    return {MediaDownloadErrorKind::unknown, text};
}

// Shared by saveBytes and downloadAndSave, which passes a type and name already worked out; they
// go through nameAndType again here. Exceptions derived from std::exception end as a failure
// result plus an error snack bar, so callers need not report again.
MediaDownloadResult saveToDownloads(const QByteArray& bytes, const QString& fileName, const QPointer<SnackBarHost>& host,
                                    const QString& mimeType)
{
    const NamedFile file = nameAndType(fileName, mimeType);
    MediaDownloadErrorInfo error;
    try {
        // The announcement is built inside the try block as well, so an exception from it also
        // ends as a failure result.
        return announceSaved(media_save_folders::saveNewFile(file.name, bytes), file, host, bytes);
    } catch (const MediaSaveError& saveError) {
        // MediaSaveError derives from std::runtime_error, so its handler must stand before the
        // std::exception one or its code would be lost.
        error = mediaStoreError(saveError, file.name);
    } catch (const std::exception& other) {
        error = MediaDownloadErrorClassifier::classify(QString::fromUtf8(other.what()), file.name);
    }
    show(host, errorSnackBar(error.message));
    return failure(file, error);
}

// Reports through the result alone. Finding the folder, clearing old copies and writing share one
// try block, so a raise from any of them fails the share.
MediaDownloadResult writeShareCopy(const NamedFile& file, const QByteArray& bytes)
{
    try {
        const QString folder = private_share_folder::path();
        // Old copies are cleared before a name is chosen, so the collision check sees the folder
        // as it is after the cleanup.
        media_save_folders::removeStaleShareCopies(folder);
        const QString path = MediaFilenameSanitizer::resolveCollisionSafeFile(folder, file.name);
        private_share_folder::writeNewFile(path, bytes);
        // The result carries the sanitized name, even where the collision check chose a path with
        // a different one.
        return success(path, file.mimeType, file.name, kShareLocation, bytes);
    } catch (const std::exception& raised) {
        return failure(file, MediaDownloadErrorClassifier::classify(QString::fromUtf8(raised.what()), file.name));
    }
}

// Whether the room is known to be encrypted; none when the room is unknown.
std::optional<bool> knownEncryption(MatrixRoomService* rooms, const QString& roomId)
{
    const auto room = rooms ? rooms->getRoomById(roomId) : std::nullopt;
    if (!room)
        return std::nullopt;
    return room->state("m.room.encryption").has_value();
}

// The homeserver's upload limit caps what is fetched directly.
QCoro::Task<qint64> directDownloadLimit()
{
    // Stays empty when the request raises, and limitFrom then has to choose the limit without a
    // config.
    std::optional<nlohmann::ordered_json> config;
    try {
        nlohmann::ordered_json answer = co_await MatrixService::instance().client().api()->mediaConfig();
        config = std::move(answer);
    } catch (const std::exception&) {
        // Unknown: the fallback applies.
    }
    co_return media_direct_download::limitFrom(config);
}

// A plain GET of an http(s) URL, streamed into the Downloads folder; the path
// written, none unless it answers 200 with a body. Reached only with the room
// service in place, so mxc:// URLs can be resolved.
QCoro::Task<std::optional<QString>> downloadDirectly(QString mediaUrl, QString fileName)
{
    if (mediaUrl.startsWith(QStringLiteral("mxc://"))) {
        const QString http = MatrixService::instance().mxcToHttpUrl(mediaUrl);
        if (!http.isEmpty())
            mediaUrl = http;
    }
    const QUrl url(mediaUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        co_return std::nullopt;
    // Asked for only after the URL has passed, so a rejected one costs no request.
    const qint64 limit = co_await directDownloadLimit();
    co_return co_await media_direct_download::saveToDownloads(url, fileName, limit);
}

} // namespace

// Strings are taken by value because the coroutine uses them after its waits, when a caller's
// temporaries may be gone.
QCoro::Task<MediaDownloadResult> MediaSaver::downloadAndSave(QString eventId, QString fileName, QString mediaUrl,
                                                             QString roomId, QObject* context, SnackBarHost* messenger,
                                                             std::optional<QString> mimeType)
{
    // A messenger given by the caller wins; the context is searched only without one.
    const QPointer<SnackBarHost> host = messenger ? messenger : SnackBarHost::of(context);
    const NamedFile file = nameAndType(fileName, mimeType);
    MediaDownloadErrorInfo error;
    try {
        SnackBarContent progress;
        progress.text = QStringLiteral("Đang tải ") + file.name + QStringLiteral("...");
        progress.showsProgress = true;
        progress.singleLine = true;
        show(host, progress);

        MatrixRoomService* rooms = MatrixRoomService::existing();
        std::optional<QByteArray> bytes;
        if (rooms)
            bytes = co_await downloadAttachmentBytes(MatrixService::instance(), roomId, eventId);
        // The room service's bytes have priority; the URL is tried only when they are none or
        // empty.
        if (hasBytes(bytes))
            co_return saveToDownloads(*bytes, file.name, host, file.mimeType);
        // The media URL of an encrypted attachment is its ciphertext, so only
        // rooms known to be unencrypted may fall back to it.
        const std::optional<bool> encrypted = knownEncryption(rooms, roomId);
        // An unknown room gives no value, which equals neither true nor false. It therefore skips
        // the URL here and is reported below as empty bytes, not as a failed decryption.
        if (!mediaUrl.isEmpty() && encrypted == false) {
            const std::optional<QString> path = co_await downloadDirectly(mediaUrl, file.name);
            if (path)
                co_return announceSaved(*path, file, host, std::nullopt);
        }
        const QString reason = encrypted == true ? QStringLiteral("decryption failed") : QStringLiteral("empty bytes");
        error = MediaDownloadErrorClassifier::classify(reason, file.name);
    } catch (const media_direct_download::TooLarge& tooLarge) {
        // The specific handlers come first so that the size limit and the storage failures keep
        // their own texts instead of the classifier's.
        error = tooLargeError(tooLarge, file.name);
    } catch (const MediaSaveError& saveError) {
        error = mediaStoreError(saveError, file.name);
    } catch (const std::exception& raised) {
        error = MediaDownloadErrorClassifier::classify(QString::fromUtf8(raised.what()), file.name);
    } catch (...) {
        // Anything not derived from std::exception has no message to read, so the classifier gets
        // an empty one.
        error = MediaDownloadErrorClassifier::classify(QString(), file.name);
    }
    // Reached after a failure of the download, but not after a failed saveToDownloads, which has
    // already shown its own error and returned.
    show(host, errorSnackBar(error.message));
    co_return failure(file, error);
}

MediaDownloadResult MediaSaver::saveBytes(const QByteArray& bytes, const QString& fileName, SnackBarHost* messenger)
{
    // The fixed type is passed to the resolver together with the file name; the write, the
    // messages and the error handling are those of saveToDownloads.
    return saveToDownloads(bytes, fileName, messenger, QStringLiteral("image/jpeg"));
}

QCoro::Task<MediaDownloadResult> MediaSaver::prepareDecryptedFileForShare(QString eventId, QString fileName,
                                                                          QString roomId,
                                                                          std::optional<QByteArray> existingBytes,
                                                                          std::optional<QString> mimeType)
{
    const NamedFile file = nameAndType(fileName, mimeType);
    // Bytes the caller already holds save a download, but an empty array is treated as none and
    // fetched anew.
    std::optional<QByteArray> bytes = hasBytes(existingBytes) ? existingBytes : std::nullopt;
    // This wait stands outside any try block, so an exception from the room service reaches the
    // caller.
    if (!bytes && MatrixRoomService::existing())
        bytes = co_await downloadAttachmentBytes(MatrixService::instance(), roomId, eventId);
    // Also covers the case without a room service, where nothing was fetched.
    if (!hasBytes(bytes))
        co_return failure(file, MediaDownloadErrorClassifier::classify(QStringLiteral("decryption failed"), file.name));
    co_return writeShareCopy(file, *bytes);
}

} // namespace tessaly::core
