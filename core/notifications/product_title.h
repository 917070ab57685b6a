#pragma once

#include <QString>

namespace tessaly::core {

// The product's name: how the client names itself to homeservers and to the
// notification server, and the title of its cards.
inline QString productTitle() { return QStringLiteral("Tessaly@Orvex"); }

} // namespace tessaly::core
