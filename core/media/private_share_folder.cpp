/*
 * Binds the shared temporary folder helpers to one fixed folder name for copies to be shared.
 * path(), removeFile() and removeAll() pass that name on, while the two writing functions take a
 * full path as it is.
 */
#include "core/media/private_share_folder.h"

#include "core/media/private_temp_folder.h"

#include <stdexcept>

namespace tessaly::core::private_share_folder {
namespace {

const QString kShareFolderName = QStringLiteral("veska_share_cache");
constexpr QFileDevice::Permissions kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString path()
{
    return private_temp_folder::ensure(kShareFolderName);
}

std::unique_ptr<QFile> createNewFile(const QString& filePath)
{
    auto file = std::make_unique<QFile>(filePath);
    // NewOnly makes the open fail when the name exists, so nothing is overwritten, and the mode
    // applies from the file's creation.
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly, kFileMode))
        throw std::runtime_error("cannot create " + file->errorString().toStdString());
    return file;
}

// The path may lie outside the share folder: PlaybackFiles::hold() writes its films through this
// function.
void writeNewFile(const QString& filePath, const QByteArray& bytes)
{
    const std::unique_ptr<QFile> file = createNewFile(filePath);
    // A short write or a failed flush both count as failure, so no partial copy is kept.
    const bool written = file->write(bytes) == bytes.size() && file->flush();
    file->close();
    if (!written) {
        file->remove();
        throw std::runtime_error("cannot write the decrypted copy");
    }
}

void removeFile(const QString& filePath)
{
    private_temp_folder::removeFile(kShareFolderName, filePath);
}

void removeAll()
{
    private_temp_folder::removeAll(kShareFolderName);
}

} // namespace tessaly::core::private_share_folder
