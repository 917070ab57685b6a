#include "core/ai/ai_usage_collector.h"

#include <QRegularExpression>

namespace tessaly::core {
namespace {

// The characters of every complete "content" or "text" string value in the
// chunk, as written (an escape counts as its characters); a value split
// across two chunks is not counted.
qint64 countContentChars(const QByteArray& chunk)
{
    static const QRegularExpression value(QStringLiteral(R"re("(?:content|text)"\s*:\s*"((?:[^"\\]|\\.)*)")re"));
    const QString text = QString::fromUtf8(chunk);
    qint64 chars = 0;
    for (auto matches = value.globalMatch(text); matches.hasNext();)
        chars += matches.next().capturedLength(1);
    return chars;
}

} // namespace

void AIUsageResponseCollector::add(const QByteArray& chunk)
{
    totalBytes_ += chunk.size();
    if (!collectText_)
        return;
    keptChunks_.append(chunk);
    keptBytes_ += chunk.size();
    // The newest chunk stays, even when it alone is larger.
    while (keptBytes_ > kKeptBytes && keptChunks_.size() >= 2)
        keptBytes_ -= keptChunks_.takeFirst().size();
    contentChars_ += countContentChars(chunk);
}

QString AIUsageResponseCollector::takeText()
{
    if (!collectText_)
        return {};
    QByteArray joined;
    joined.reserve(keptBytes_);
    for (const QByteArray& chunk : std::as_const(keptChunks_))
        joined += chunk;
    keptChunks_.clear();
    keptBytes_ = 0;
    return QString::fromUtf8(joined);
}

} // namespace tessaly::core
