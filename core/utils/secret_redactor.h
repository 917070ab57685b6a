#pragma once

#include <QString>

namespace tessaly::core {

// The text to log in place of a secret: its length only.
QString redactSecret(const QString& value);

// The URL to log: values of sensitive query parameters masked, or the whole
// URL masked when a secret sits where it cannot be cut out cleanly.
QString redactUrl(const QString& url);

// Free text (an error message) with each URL in it redacted as above.
QString redactUrlsIn(const QString& text);

} // namespace tessaly::core
