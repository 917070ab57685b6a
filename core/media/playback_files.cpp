#include "core/media/playback_files.h"

#include "core/media/private_share_folder.h"
#include "core/media/private_temp_folder.h"
#include "platform/crypto/sha256.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace tessaly::core {
namespace {

// The containers the player may meet; any other name gives "mp4", and the
// player goes by the content anyway.
const QSet<QString> kFilmExtensions = {QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"),
                                       QStringLiteral("webm"), QStringLiteral("mkv"), QStringLiteral("ogv"),
                                       QStringLiteral("avi"), QStringLiteral("3gp")};

QHash<QString, std::weak_ptr<PlaybackFile>>& heldFiles()
{
    static QHash<QString, std::weak_ptr<PlaybackFile>> held;
    return held;
}

void removeAllAtExit()
{
    static bool connected = false;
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
    const QString extension = fileName.section(u'.', -1).toLower();
    return fileName.contains(u'.') && kFilmExtensions.contains(extension) ? extension : QStringLiteral("mp4");
}

QString PlaybackFiles::fileNameFor(const QByteArray& bytes, const QString& fileName)
{
    return QStringLiteral("vid_") + platform::crypto::sha256Hex(bytes) + u'.' + extensionFor(fileName);
}

std::shared_ptr<PlaybackFile> PlaybackFiles::hold(const QByteArray& bytes, const QString& fileName)
{
    const QString path = QDir(private_temp_folder::ensure(kFolderName)).filePath(fileNameFor(bytes, fileName));
    if (std::shared_ptr<PlaybackFile> held = heldFiles().value(path).lock(); held && QFile::exists(path))
        return held;
    // Nobody holds it: whatever lies there is a leftover, possibly cut short.
    QFile::remove(path);
    private_share_folder::writeNewFile(path, bytes);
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
