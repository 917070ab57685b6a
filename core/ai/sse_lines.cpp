#include "core/ai/sse_lines.h"

#include "core/ai/ai_answer_body.h"

#include <stdexcept>
#include <utility>

namespace tessaly::core {
namespace {

[[noreturn]] void raiseMalformed()
{
    throw std::runtime_error("FormatException: the AI server's stream is not valid UTF-8");
}

} // namespace

QStringList SseLineSplitter::push(const QByteArray& bytes)
{
    const QString text = decoder_.decode(bytes);
    if (decoder_.hasError())
        raiseMalformed();
    tail_ = bytes.size() >= 4 ? bytes.right(4) : (tail_ + bytes).right(4);
    return take(text);
}

QStringList SseLineSplitter::finish()
{
    // A sequence cut off by the body's end is malformed too.
    if (endsInsideUtf8Sequence(tail_))
        raiseMalformed();
    QStringList lines;
    if (!partial_.isEmpty())
        lines.append(std::exchange(partial_, QString()));
    return lines;
}

QStringList SseLineSplitter::take(const QString& text)
{
    QStringList lines;
    for (const QChar c : text) {
        const bool lineFeedAfterReturn = std::exchange(skipLineFeed_, false) && c == u'\n';
        if (lineFeedAfterReturn)
            continue;
        if (c == u'\n' || c == u'\r') {
            lines.append(std::exchange(partial_, QString()));
            skipLineFeed_ = c == u'\r';
        } else {
            partial_.append(c);
        }
    }
    return lines;
}

namespace {

std::optional<QString> dataOf(const QString& line)
{
    const QLatin1String prefix("data: ");
    if (!line.startsWith(prefix))
        return std::nullopt;
    return line.mid(prefix.size()).trimmed();
}

} // namespace

std::optional<QString> ssePayload(const QString& line)
{
    std::optional<QString> payload = dataOf(line);
    if (!payload || payload->isEmpty() || *payload == QLatin1String("[DONE]"))
        return std::nullopt;
    return payload;
}

bool sseDone(const QString& line)
{
    return dataOf(line) == QLatin1String("[DONE]");
}

} // namespace tessaly::core
