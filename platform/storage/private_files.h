#pragma once

#include <QString>

namespace tessaly::platform {

// Local stores hold room names, queued pushes and settings: whatever the
// umask says, only this user may read them.

// The folder, created when missing, readable by this user only (0700).
// False when it cannot be created or made private.
bool ensurePrivateFolder(const QString& path);
// The file, created empty when missing, readable by this user only (0600).
// False when it cannot be created or made private.
bool ensurePrivateFile(const QString& path);

} // namespace tessaly::platform
