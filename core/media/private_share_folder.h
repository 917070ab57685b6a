#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <memory>

namespace tessaly::core::private_share_folder {

// "veska_share_cache" in the temporary folder, created readable by this user
// only (0700). Raises when the name is taken by anything else: a link, a file
// or another user's folder.
QString path();
// Opens for writing a file that must not exist yet, readable by this user
// only (0600); raises when it cannot.
std::unique_ptr<QFile> createNewFile(const QString& filePath);
// Writes bytes to such a new file; raises and leaves nothing behind on failure.
void writeNewFile(const QString& filePath, const QByteArray& bytes);
// Deletes one copy when it lies directly in the folder; anything else is left alone.
void removeFile(const QString& filePath);
// Deletes the folder with every decrypted copy in it; a link or a folder of
// another user in its place is left alone.
void removeAll();

} // namespace tessaly::core::private_share_folder
