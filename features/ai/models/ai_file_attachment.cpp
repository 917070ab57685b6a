/*
 * Turns a picked file into the form the assistant sends, chosen by the extension of its name and
 * not by its content. Pictures, PDF and audio are carried as base64, while documents and plain
 * text are reduced to their text. The path from disk ends in the same in-memory conversion, so
 * both share the size limit and the rules for refusal. Text attachments can afterwards be joined
 * into one block to go ahead of a user turn.
 */
#include "features/ai/models/ai_file_attachment.h"

#include "features/ai/models/ai_office_text.h"

#include <QFile>
#include <QFileInfo>

namespace tessaly::features::ai {
namespace {

// Entries in these lists must be lower case, since they are compared with the result of extOf.
const QStringList kPictureExtensions{"png", "jpg", "jpeg", "webp", "gif", "bmp"};
const QStringList kAudioExtensions{"mp3", "m4a", "wav", "ogg", "aac", "flac", "opus", "weba"};
const QStringList kPlainTextExtensions{"txt", "csv", "md", "json", "log", "xml", "yaml", "yml"};

QString dataUri(const QString& mimeType, const QByteArray& bytes)
{
    // For the bytes 00 01 02 as audio/wav this gives "data:audio/wav;base64,AAEC".
    return QStringLiteral("data:") + mimeType + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

QString toString(AiAttachmentKind kind)
{
    // Listed in the order of AiAttachmentKind, whose value is the index; a new kind needs its name
    // at the same place.
    static const char* const names[] = {"image", "pdf", "audio", "text"};
    return QStringLiteral("AiAttachmentKind.") + QLatin1StringView(names[int(kind)]);
}

std::optional<AiAttachment> AiFileAttachment::process(const QByteArray& bytes, const QString& fileName)
{
    // A file of exactly kMaxFileBytes is still accepted.
    if (bytes.size() > kMaxFileBytes)
        return std::nullopt;
    const QString ext = extOf(fileName);
    if (kPictureExtensions.contains(ext))
        return AiAttachment{AiAttachmentKind::image, fileName, QString::fromLatin1(bytes.toBase64())};
    if (ext == u"pdf")
        return AiAttachment{AiAttachmentKind::pdf, fileName, dataUri(QStringLiteral("application/pdf"), bytes)};
    if (kAudioExtensions.contains(ext))
        return AiAttachment{AiAttachmentKind::audio, fileName, dataUri(audioMimeOf(ext), bytes)};

    std::optional<QString> text;
    if (ext == u"docx")
        text = extractDocx(bytes);
    else if (ext == u"xlsx")
        text = extractXlsx(bytes);
    else if (kPlainTextExtensions.contains(ext))
        text = QString::fromUtf8(bytes); // every malformed sequence becomes U+FFFD
    // Covers an extension no branch took, a document that could not be read, and text that is only
    // white space.
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    // The limit counts UTF-16 units and applies before the marker is added, so a cut text ends up
    // longer than kMaxTextLength by the marker's length.
    if (text->size() > kMaxTextLength)
        *text = text->left(kMaxTextLength) + QStringLiteral("\n…(đã cắt bớt)");
    return AiAttachment{AiAttachmentKind::text, fileName, std::nullopt, std::move(text)};
}

std::optional<AiAttachment> AiFileAttachment::processFile(const QString& path, const QString& fileName)
{
    // A path that does not exist has size 0 here and is turned away by the failed open below.
    if (QFileInfo(path).size() > kMaxFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than allowed tells a file that grew since.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    // A failed read can return an empty or shortened array, so the error state is what tells it
    // from a complete file.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return process(bytes, fileName);
}

std::optional<QString> AiFileAttachment::extractDocx(const QByteArray& bytes)
{
    return docxText(bytes);
}

std::optional<QString> AiFileAttachment::extractXlsx(const QByteArray& bytes)
{
    return xlsxText(bytes);
}

QString AiFileAttachment::audioMimeOf(const QString& extension)
{
    // Lower-cased here as well, so callers need not go through extOf first.
    const QString ext = extension.toLower();
    if (ext == u"m4a" || ext == u"aac")
        return QStringLiteral("audio/mp4");
    if (ext == u"wav")
        return QStringLiteral("audio/wav");
    if (ext == u"ogg" || ext == u"opus")
        return QStringLiteral("audio/ogg");
    if (ext == u"flac")
        return QStringLiteral("audio/flac");
    if (ext == u"weba")
        return QStringLiteral("audio/webm");
    // Taken for mp3 and also for any extension not named above.
    return QStringLiteral("audio/mpeg");
}

QString AiFileAttachment::extOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // "Report.final.PDF" gives "pdf", and a name ending in a dot gives an empty string, which
    // matches no list.
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

QStringList AiFileAttachment::pickerExtensions()
{
    return QStringList{"pdf", "doc", "docx", "xls", "xlsx"} + kAudioExtensions + kPlainTextExtensions;
}

QString AiFileAttachment::buildTextContext(const QList<AiAttachment>& attachments)
{
    QStringList blocks;
    for (const AiAttachment& attachment : attachments) {
        // Other kinds and blank texts add no header. If nothing remains, the join below gives an
        // empty string.
        if (attachment.kind != AiAttachmentKind::text || !attachment.text || attachment.text->trimmed().isEmpty())
            continue;
        blocks.append(QStringLiteral("--- Nội dung tệp \"") + attachment.fileName + QStringLiteral("\" ---\n")
                      + attachment.text->trimmed());
    }
    return blocks.join(QStringLiteral("\n\n"));
}

} // namespace tessaly::features::ai
