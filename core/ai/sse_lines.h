#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace tessaly::core {

// Splits a server-sent event body into its text lines as the bytes arrive.
// Lines end at "\n", "\r\n" or "\r"; the line ends are dropped.
class SseLineSplitter {
public:
    // The lines the bytes complete. Raises on bytes that are not UTF-8.
    QStringList push(const QByteArray& bytes);
    // The last line at the body's end, when the body did not end with a line end.
    QStringList finish();

private:
    QStringList take(const QString& text);

    QStringDecoder decoder_{QStringDecoder::Utf8};
    QByteArray tail_;
    QString partial_;
    bool skipLineFeed_ = false;
};

// The payload of a "data: " line, trimmed; none for every other line, for an
// empty payload and for "[DONE]", after which the body is still read to its end.
std::optional<QString> ssePayload(const QString& line);
// Whether the line is the "data: [DONE]" that closes an OpenAI-style stream.
bool sseDone(const QString& line);

} // namespace tessaly::core
