#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::features::ai {

enum class AiAttachmentKind { image, pdf, audio, text };

// "AiAttachmentKind." and the kind's name.
QString toString(AiAttachmentKind kind);

// A file picked for the assistant, in the form a turn sends it.
struct AiAttachment {
    AiAttachmentKind kind = AiAttachmentKind::text;
    QString fileName;
    // Pictures: bare base64; PDF and audio: a data URI.
    std::optional<QString> data = std::nullopt;
    // Text kinds: the extracted text.
    std::optional<QString> text = std::nullopt;

    bool operator==(const AiAttachment&) const = default;
};

// Turns picked files into attachments. Nothing here fails: a file that is
// too large, of another kind, unreadable or without text gives none.
class AiFileAttachment {
public:
    static constexpr qint64 kMaxFileBytes = 20'971'520;
    static constexpr qsizetype kMaxTextLength = 60'000;

    static std::optional<AiAttachment> process(const QByteArray& bytes, const QString& fileName);
    // The same for a file on disk, refused by its size before it is read.
    static std::optional<AiAttachment> processFile(const QString& path, const QString& fileName);
    static std::optional<QString> extractDocx(const QByteArray& bytes);
    static std::optional<QString> extractXlsx(const QByteArray& bytes);
    static QString audioMimeOf(const QString& extension);
    // After the last ".", lower-cased; empty without a ".".
    static QString extOf(const QString& fileName);
    // What the file picker offers; pictures come through the picture picker.
    static QStringList pickerExtensions();
    // The text attachments with their header lines, ahead of a user turn.
    static QString buildTextContext(const QList<AiAttachment>& attachments);
};

} // namespace tessaly::features::ai
