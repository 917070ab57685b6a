#include "core/media/private_share_folder.h"

#include "core/media/private_folder.h"

namespace tessaly::core::private_share_folder {
namespace {

const PrivateFolder& folder()
{
    static const PrivateFolder shared(QStringLiteral("veska_share_cache"));
    return shared;
}

} // namespace

QString path()
{
    return folder().path();
}

std::unique_ptr<QFile> createNewFile(const QString& filePath)
{
    return PrivateFolder::createNewFile(filePath);
}

void writeNewFile(const QString& filePath, const QByteArray& bytes)
{
    PrivateFolder::writeNewFile(filePath, bytes);
}

void removeFile(const QString& filePath)
{
    folder().removeFile(filePath);
}

void removeAll()
{
    folder().removeAll();
}

} // namespace tessaly::core::private_share_folder
