#pragma once

#include <QString>

namespace tessaly::core {

// The location of a room's screen. The id is percent-encoded, so that "/",
// "?" or "#" in it stay inside the one path segment the router decodes.
QString roomRoutePath(const QString& roomId);

} // namespace tessaly::core
