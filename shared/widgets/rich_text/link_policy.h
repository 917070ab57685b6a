#pragma once

#include "shared/widgets/rich_text/inline_span.h"

#include <QString>
#include <optional>

namespace tessaly::widgets {

// The public permalink service Matrix clients link users, rooms and events with.
inline const QString kMatrixPermalinkHost = QStringLiteral("matrix.to");

// Message bodies come from other users: only these addresses may leave the app.
bool isOpenableLinkTarget(const QString& target);

// Strict percent-decoding; none for a broken escape or bytes that are not UTF-8.
std::optional<QString> percentDecoded(const QString& encoded);

// The id part of "https://<permalink host>/#/<id>", percent-decoded; none for
// another address or an undecodable id.
std::optional<QString> matrixPermalinkId(const QString& target);

// Permalinks stay in the app (a user's opens the profile); any other openable
// address opens outside; the rest opens nothing.
std::optional<TapAction> linkTapAction(const QString& target);

} // namespace tessaly::widgets
