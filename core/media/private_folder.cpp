/*
 * Manages one named folder under the temporary folder for decrypted copies. path() creates or
 * checks the folder and throws if it is not this user's own, while the removing methods run the
 * same ownership check but quietly do nothing when it fails. The two static methods work on a full
 * file path and do not check the folder themselves, so callers get the folder from path() first.
 */
#include "core/media/private_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tessaly::core {
namespace {

// The owner's execute bit is what allows entering the folder.
constexpr QFileDevice::Permissions kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A real folder of this user; a shared temporary folder lets others plant the name.
bool isOwnFolder(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    const bool own = info.ownerId() == ::geteuid();
#else
    const bool own = true;
#endif
    // isDir() follows links, so a link to a folder would pass without the isSymLink() test.
    return !info.isSymLink() && info.isDir() && own;
}

} // namespace

PrivateFolder::PrivateFolder(QString name) : name_(std::move(name)) {}

// Creates nothing, so the removing methods can use it without bringing the folder into being.
QString PrivateFolder::location() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(name_);
}

QString PrivateFolder::path() const
{
    const QString folder = location();
    QFileInfo info(folder);
    // exists() is false for a link whose target is gone; the isSymLink() test keeps such a link
    // from mkdir and leaves it to the ownership check.
    if (!info.exists() && !info.isSymLink() && !QDir().mkdir(folder, kFolderMode))
        throw std::runtime_error("cannot create the private folder " + name_.toStdString());
    // QFileInfo caches what it read; without the refresh a folder just created would still look
    // missing and be refused.
    info.refresh();
    if (!isOwnFolder(info))
        throw std::runtime_error("access denied: the private folder " + name_.toStdString()
                                 + " is not this user's own");
    // Tightens a folder that existed before, for example from 0755 to 0700. It comes after the
    // ownership check because setting permissions follows links.
    if (!QFile::setPermissions(folder, kFolderMode))
        throw std::runtime_error("permission denied: the private folder " + name_.toStdString()
                                 + " cannot be made private");
    return folder;
}

std::unique_ptr<QFile> PrivateFolder::createNewFile(const QString& filePath)
{
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, kFileMode))
        throw std::runtime_error("cannot create " + file->errorString().toStdString());
    return file;
}

void PrivateFolder::writeNewFile(const QString& filePath, const QByteArray& bytes)
{
    const std::unique_ptr<QFile> file = createNewFile(filePath);
    // The flush brings a full disk to light here, as close() returns no result. Empty bytes count
    // as written and leave an empty file.
    const bool written = file->write(bytes) == bytes.size() && file->flush();
    file->close();
    if (!written) {
        file->remove();
        throw std::runtime_error("cannot write the decrypted copy");
    }
}

void PrivateFolder::removeFile(const QString& filePath) const
{
    const QFileInfo file(filePath);
    const QString folder = location();
    // Comparing canonical parents resolves links and ".." in the given path. A file in a subfolder
    // has another parent and stays.
    if (isOwnFolder(QFileInfo(folder)) && !file.isSymLink() && file.isFile()
        && QFileInfo(file.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath())
        QFile::remove(file.absoluteFilePath());
}

void PrivateFolder::removeAll() const
{
    const QString folder = location();
    if (isOwnFolder(QFileInfo(folder)))
        QDir(folder).removeRecursively();
}

} // namespace tessaly::core
