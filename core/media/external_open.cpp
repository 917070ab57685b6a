/*
 * Lets another program open a picture or film, with the type taken from the bytes alone. openCopy
 * asks openableType first, writes a copy under a name built from the content's hash and the type's
 * extension, and passes that path to MediaFileActions::openFile. The sender's file name plays no
 * part, as neither function receives it. The copy outlives the call and is left to the clean-up at
 * exit.
 */
#include "core/media/external_open.h"

#include "core/media/media_file_actions.h"
#include "core/media/private_share_folder.h"
#include "core/utils/debug_console.h"
#include "platform/crypto/sha256.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>

namespace tessaly::core {
namespace {

// Pictures and films that common viewers open without running anything.
const QHash<QString, QString>& openableExtensions()
{
    static const QHash<QString, QString> extensions = {
        {QStringLiteral("image/png"), QStringLiteral("png")},       {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},
        {QStringLiteral("image/gif"), QStringLiteral("gif")},       {QStringLiteral("image/webp"), QStringLiteral("webp")},
        {QStringLiteral("image/bmp"), QStringLiteral("bmp")},       {QStringLiteral("video/mp4"), QStringLiteral("mp4")},
        {QStringLiteral("video/webm"), QStringLiteral("webm")},     {QStringLiteral("video/quicktime"), QStringLiteral("mov")},
        {QStringLiteral("video/x-matroska"), QStringLiteral("mkv")}, {QStringLiteral("video/ogg"), QStringLiteral("ogv")},
    };
    return extensions;
}

} // namespace

std::optional<OpenableMedia> ExternalOpen::openableType(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    const QString type = QMimeDatabase().mimeTypeForData(bytes).name();
    // Both calls return the same static table, which is what makes the two iterators comparable.
    const auto found = openableExtensions().constFind(type);
    if (found == openableExtensions().constEnd())
        return std::nullopt;
    return OpenableMedia{type, *found};
}

bool ExternalOpen::openCopy(const QByteArray& bytes)
{
    const std::optional<OpenableMedia> type = openableType(bytes);
    if (!type)
        return false;
    try {
        // The same bytes always give the same name, so opening an attachment twice reuses the
        // first copy and does not write a second.
        const QString path = QDir(private_share_folder::path())
                                 .filePath(QStringLiteral("open_") + platform::crypto::sha256Hex(bytes) + u'.'
                                           + type->extension);
        if (!QFile::exists(path))
            private_share_folder::writeNewFile(path, bytes);
        // The copy stays while the other program reads it.
        MediaFileActions::removeSharedCopiesAtExit();
        // None of the extensions in the table is one that runsWhenOpened lists, so openFile opens
        // the copy itself and not its folder.
        return MediaFileActions::openFile(path);
    } catch (const std::exception& error) {
        // A failure while building the path or writing the copy ends here as a log line and false.
        debugConsole(QStringLiteral("ExternalOpen.openCopy error: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace tessaly::core
