/*
 * Decodes answer bytes to text and parses that text as JSON. strictUtf8() refuses malformed input,
 * while textInDeclaredCharset() gives some text for whatever arrives. Failures of the strict
 * decoder and the parser leave as std::runtime_error with a readable message.
 */
#include "core/ai/ai_answer_body.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <stdexcept>

namespace tessaly::core {

// Steps back over at most four bytes to the last lead byte and compares its sequence length with
// the bytes seen. An end of E2 82 has 2 of 3 and is cut; E2 82 AC is whole. Empty input gives
// false.
bool endsInsideUtf8Sequence(const QByteArray& bytes)
{
    for (qsizetype i = bytes.size() - 1, seen = 1; i >= 0 && seen <= 4; --i, ++seen) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if ((byte & 0xC0) == 0x80)
            continue;
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return seen < length;
    }
    return false;
}

QString strictUtf8(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(body);
    // The decoder holds back an unfinished last sequence as if more data might follow, so the end
    // is checked separately.
    if (decoder.hasError() || endsInsideUtf8Sequence(body))
        throw std::runtime_error("FormatException: the AI server's answer is not valid UTF-8");
    return text;
}

QString textInDeclaredCharset(const QByteArray& body, const QByteArray& contentType)
{
    // Accepts quotes and spaces: charset="utf-8" and Charset = utf-8 both capture utf-8.
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

QString jsonTextForm(const nlohmann::ordered_json& value)
{
    // dump() would put quotes around a string.
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

nlohmann::ordered_json parseAnswerJson(const QString& text)
{
    const std::string bytes = text.toStdString();
    try {
        return nlohmann::ordered_json::parse(bytes);
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from one and reports the byte after the last it read.
        const std::size_t position = error.byte > 0 ? error.byte - 1 : 0;
        // For "<html>" the position is 0 and the token '<'; empty text has no byte there and
        // counts as an early end.
        if (position >= bytes.size())
            throw std::runtime_error("SyntaxError: Unexpected end of JSON input");
        const QString token = QString::fromUtf8(bytes.substr(position, 1));
        throw std::runtime_error(("SyntaxError: Unexpected token '" + token + "' in JSON at position "
                                  + QString::number(position))
                                     .toStdString());
    }
}

} // namespace tessaly::core
