#pragma once

#include <QString>

namespace tessaly::core {

// The product's name as cards and the window title show it.
inline QString productTitle() { return QStringLiteral("Tessaly@Orvex"); }

} // namespace tessaly::core
