/*
 * Keeps decrypted films on disk for as long as somebody plays them. hold() writes a copy or shares
 * the one already held, and the PlaybackFile it returns deletes the copy when its last owner goes.
 * A table from path to weak pointer links the two, and a hook on the application's quitting clears
 * what is left.
 */
#include "core/media/playback_files.h"

#include "core/media/private_share_folder.h"
#include "core/media/private_temp_folder.h"
#include "core/utils/media_extensions.h"
#include "platform/crypto/sha256.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

namespace tessaly::core {
namespace {

// The pointers are weak so that the table itself keeps no film alive. It has no lock, so holders
// belong on one thread.
QHash<QString, std::weak_ptr<PlaybackFile>>& heldFiles()
{
    static QHash<QString, std::weak_ptr<PlaybackFile>> held;
    return held;
}

void removeAllAtExit()
{
    static bool connected = false;
    // Without an application object nothing is marked as connected, and the next hold() tries
    // again.
    if (connected || !QCoreApplication::instance())
        return;
    connected = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { PlaybackFiles::removeAll(); });
}

} // namespace

const QString PlaybackFiles::kFolderName = QStringLiteral("veska_video_playback");

PlaybackFile::~PlaybackFile()
{
    heldFiles().remove(path_);
    private_temp_folder::removeFile(PlaybackFiles::kFolderName, path_);
}

QString PlaybackFiles::extensionFor(const QString& fileName)
{
    // Any other name gives "mp4": the player goes by the content anyway.
    if (mediaKindOfName(fileName) != MediaExtensionKind::video)
        return QStringLiteral("mp4");
    return fileName.section(u'.', -1).toLower();
}

// The extension is part of the path, so the same bytes under two different film extensions make
// two copies.
QString PlaybackFiles::fileNameFor(const QByteArray& bytes, const QString& fileName)
{
    return QStringLiteral("vid_") + platform::crypto::sha256Hex(bytes) + u'.' + extensionFor(fileName);
}

std::shared_ptr<PlaybackFile> PlaybackFiles::hold(const QByteArray& bytes, const QString& fileName)
{
    const QString path = QDir(private_temp_folder::ensure(kFolderName)).filePath(fileNameFor(bytes, fileName));
    // A live holder is not enough: the file may have been deleted from the temporary folder
    // meanwhile, and is then written again.
    if (std::shared_ptr<PlaybackFile> held = heldFiles().value(path).lock(); held && QFile::exists(path))
        return held;
    // Nobody holds it: whatever lies there is a leftover, possibly cut short.
    QFile::remove(path);
    private_share_folder::writeNewFile(path, bytes);
    // Created after the write, so a failed write registers nothing. The constructor is private,
    // which rules out std::make_shared.
    std::shared_ptr<PlaybackFile> file(new PlaybackFile(path));
    heldFiles().insert(path, file);
    removeAllAtExit();
    return file;
}

void PlaybackFiles::removeAll()
{
    heldFiles().clear();
    private_temp_folder::removeAll(kFolderName);
}

} // namespace tessaly::core
