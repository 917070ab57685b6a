#pragma once

#include <QFileInfo>
#include <QString>

namespace tessaly::core::private_temp_folder {

// Folders of this user's only in the temporary folder, for the decrypted
// copies handed to other programs. A shared temporary folder lets others
// plant a name, so each use checks that the folder is still ours.

// The folder's path in the temporary folder; nothing is created.
QString location(const QString& folderName);
// The folder, created readable by this user only (0700). Raises when the
// name is taken by anything else: a link, a file or another user's folder.
QString ensure(const QString& folderName);
// A real folder of this user's, not a link.
bool isOwnFolder(const QFileInfo& info);
// Deletes one file when it lies directly in the folder; anything else is left alone.
void removeFile(const QString& folderName, const QString& filePath);
// Deletes the folder with everything in it; a link or a folder of another
// user in its place is left alone.
void removeAll(const QString& folderName);

} // namespace tessaly::core::private_temp_folder
