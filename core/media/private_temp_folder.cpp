#include "core/media/private_temp_folder.h"

#include <QDir>
#include <QStandardPaths>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tessaly::core::private_temp_folder {
namespace {

constexpr QFileDevice::Permissions kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ExeOwner;

} // namespace

QString location(const QString& folderName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(folderName);
}

bool isOwnFolder(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    const bool own = info.ownerId() == ::geteuid();
#else
    const bool own = true;
#endif
    return !info.isSymLink() && info.isDir() && own;
}

QString ensure(const QString& folderName)
{
    const QString folder = location(folderName);
    QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink() && !QDir().mkdir(folder, kFolderMode))
        throw std::runtime_error("cannot create the private folder");
    info.refresh();
    if (!isOwnFolder(info))
        throw std::runtime_error("access denied: the private folder is not this user's own");
    if (!QFile::setPermissions(folder, kFolderMode))
        throw std::runtime_error("permission denied: the private folder cannot be made private");
    return folder;
}

void removeFile(const QString& folderName, const QString& filePath)
{
    const QFileInfo file(filePath);
    const QString folder = location(folderName);
    if (isOwnFolder(QFileInfo(folder)) && !file.isSymLink() && file.isFile()
        && QFileInfo(file.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath())
        QFile::remove(file.absoluteFilePath());
}

void removeAll(const QString& folderName)
{
    const QString folder = location(folderName);
    if (isOwnFolder(QFileInfo(folder)))
        QDir(folder).removeRecursively();
}

} // namespace tessaly::core::private_temp_folder
