#pragma once

#include "core/utils/matrix_permalink.h"

#include <QString>
#include <optional>

namespace tessaly::features::qr {

// "@", a localpart of the allowed characters, ":" and a server name, at most
// 255 bytes: anything else a code carries is not a user to open.
bool isValidScannedUserId(const QString& id);

// The user a scanned text names: a plain user id, a "matrix:u/" link or a
// permalink of the configured base (as own-profile codes carry it), each
// without its query; none when the text names no valid user.
std::optional<QString> scannedUserId(const QString& text,
                                     const QString& permalinkMarker = core::matrixPermalinkUserMarker());

// What a text that names no user turned out to be.
struct ScannedRequest {
    enum class Kind { signIn, notJson, notObject, incomplete };
    Kind kind;
    // The parser's reason when it is not JSON.
    QString detail;
};

// A sign-in request is a JSON object with "i", "k" and "v", none of them null.
ScannedRequest scannedRequest(const QString& text);

} // namespace tessaly::features::qr
