#include "core/media/private_share_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tessaly::core::private_share_folder {
namespace {

constexpr QFileDevice::Permissions kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString location()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QStringLiteral("veska_share_cache"));
}

// A real folder of this user; a shared temporary folder lets others plant the name.
bool isOwnFolder(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    const bool own = info.ownerId() == ::geteuid();
#else
    const bool own = true;
#endif
    return !info.isSymLink() && info.isDir() && own;
}

} // namespace

QString path()
{
    const QString folder = location();
    QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink() && !QDir().mkdir(folder, kFolderMode))
        throw std::runtime_error("cannot create the private share folder");
    info.refresh();
    if (!isOwnFolder(info))
        throw std::runtime_error("access denied: the private share folder is not this user's own");
    if (!QFile::setPermissions(folder, kFolderMode))
        throw std::runtime_error("permission denied: the private share folder cannot be made private");
    return folder;
}

std::unique_ptr<QFile> createNewFile(const QString& filePath)
{
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, kFileMode))
        throw std::runtime_error("cannot create " + file->errorString().toStdString());
    return file;
}

void writeNewFile(const QString& filePath, const QByteArray& bytes)
{
    const std::unique_ptr<QFile> file = createNewFile(filePath);
    const bool written = file->write(bytes) == bytes.size() && file->flush();
    file->close();
    if (!written) {
        file->remove();
        throw std::runtime_error("cannot write the decrypted copy");
    }
}

void removeFile(const QString& filePath)
{
    const QFileInfo file(filePath);
    const QString folder = location();
    if (isOwnFolder(QFileInfo(folder)) && !file.isSymLink() && file.isFile()
        && QFileInfo(file.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath())
        QFile::remove(file.absoluteFilePath());
}

void removeAll()
{
    const QString folder = location();
    if (isOwnFolder(QFileInfo(folder)))
        QDir(folder).removeRecursively();
}

} // namespace tessaly::core::private_share_folder
