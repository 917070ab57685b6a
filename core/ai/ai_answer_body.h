#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

namespace tessaly::core {

// Whether the bytes stop inside a multi-byte UTF-8 sequence.
bool endsInsideUtf8Sequence(const QByteArray& bytes);

// A successful answer's body as UTF-8 text; raises on malformed bytes,
// whatever character set the answer declared.
QString strictUtf8(const QByteArray& body);

// An error answer's body in the character set its Content-Type names,
// Latin-1 when it names none (or one this platform does not know).
QString textInDeclaredCharset(const QByteArray& body, const QByteArray& contentType);

// A JSON value's text: a string as it stands, anything else as JSON.
QString jsonTextForm(const nlohmann::ordered_json& value);

// Parses an answer as JSON; the error text names the first character that is
// not JSON, so that an HTML page read as an answer is recognised as one.
nlohmann::ordered_json parseAnswerJson(const QString& text);

} // namespace tessaly::core
