#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaly::core {

// What the usage recording keeps of one response body as it passes: its size,
// the characters of its "content" and "text" values, and the newest 64 KiB of
// a text body for the provider's token counts. Image bodies are only counted.
class AIUsageResponseCollector {
public:
    static constexpr qint64 kKeptBytes = 65536;

    explicit AIUsageResponseCollector(bool collectText) : collectText_(collectText) {}

    void add(const QByteArray& chunk);
    // The kept tail as text, read once: empty for an image body.
    QString takeText();

    bool collectsText() const { return collectText_; }
    qint64 totalBytes() const { return totalBytes_; }
    qint64 contentChars() const { return contentChars_; }

private:
    bool collectText_;
    qint64 totalBytes_ = 0;
    QList<QByteArray> keptChunks_;
    qint64 keptBytes_ = 0;
    qint64 contentChars_ = 0;
};

} // namespace tessaly::core
