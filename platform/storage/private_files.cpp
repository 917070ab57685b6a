/*
 * Creates folders and files for the owner alone, and sets the mode on existing ones too, so looser
 * permissions from earlier are tightened.
 */
#include "platform/storage/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaly::platform {

bool ensurePrivateFolder(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path)
        && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ensurePrivateFile(const QString& path)
{
    constexpr QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    // NewOnly makes the open fail, not truncate, if the file appeared after the check.
    if (!QFileInfo::exists(path) && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode))
        return false;
    file.close();
    return QFile::setPermissions(path, mode);
}

} // namespace tessaly::platform
