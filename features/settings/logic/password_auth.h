#pragma once

#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_error.h"

#include <QString>
#include <optional>

namespace tessaly::features::settings {

// The m.login.password auth object answering a user-interactive auth demand.
platform::matrix::Json passwordAuth(const QString& userId, const QString& password,
                                    const std::optional<QString>& session);

// The answer body of a failed call as JSON (null when it is none).
platform::matrix::Json errorBody(const platform::matrix::MatrixError& error);

// The server's own "error" text (else the library's), trimmed, when it has
// 1 to maxLength characters; the fallback otherwise.
QString serverErrorText(const platform::matrix::MatrixError& error, qsizetype maxLength, const QString& fallback);

} // namespace tessaly::features::settings
