#pragma once

#include <QString>

namespace tessaly::core {

// TESSALY_MATRIX_PERMALINK_BASE, else https://matrix.to/#/: what a user's
// Matrix link puts before the id.
QString matrixPermalinkBase();

// The Matrix link of a user: the base followed directly by the id, unescaped,
// as Matrix apps read it.
QString matrixUserPermalink(const QString& userId, const QString& base = matrixPermalinkBase());

// What a user's link holds before the id's text, without the scheme
// ("matrix.to/#/@" by default): a scanned text holding it names a user.
QString matrixPermalinkUserMarker(const QString& base = matrixPermalinkBase());

} // namespace tessaly::core
