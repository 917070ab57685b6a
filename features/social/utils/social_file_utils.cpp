/*
 * Works out what a file is from its name, link or mime type, and how it is shown: its kind, mime
 * type, size text and badge. Nearly all of it rests on extractExtension, whose lower-case result
 * without a dot is looked up in the tables at the top. The same rules turn pasted content into a
 * named file, and a variant from QML or another feature into a SocialIncomingFile. Nothing here
 * reads a file or a clock; the answers depend on the arguments and the fixed tables.
 */
#include "features/social/utils/social_file_utils.h"

#include <QHash>
#include <QMetaEnum>
#include <QStringList>
#include <array>
#include <cmath>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Entries here and in the tables below must be lower case without a dot, because they are compared
// exactly with what extractExtension returns. An extension in neither this list nor the video one
// makes a document.
const QStringList kImageExtensions{u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"webp"_s,
                                   u"bmp"_s, u"heic"_s, u"heif"_s, u"avif"_s};
const QStringList kVideoExtensions{u"mp4"_s, u"mov"_s, u"webm"_s, u"m4v"_s,
                                   u"avi"_s, u"mkv"_s, u"3gp"_s, u"ogv"_s};

struct MimeEntry {
    const char* extension;
    const char* mimeType;
};

// Searched from the top for an exact match. An extension may be known as an image or video above
// and still have no row here; resolveMimeType then falls back on the kind.
constexpr std::array kMimeTypes{
    MimeEntry{"png", "image/png"},
    MimeEntry{"jpg", "image/jpeg"},
    MimeEntry{"jpeg", "image/jpeg"},
    MimeEntry{"gif", "image/gif"},
    MimeEntry{"webp", "image/webp"},
    MimeEntry{"mp4", "video/mp4"},
    MimeEntry{"m4v", "video/mp4"},
    MimeEntry{"webm", "video/webm"},
    MimeEntry{"mov", "video/quicktime"},
    MimeEntry{"pdf", "application/pdf"},
    MimeEntry{"doc", "application/msword"},
    MimeEntry{"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    MimeEntry{"xls", "application/vnd.ms-excel"},
    MimeEntry{"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    MimeEntry{"ppt", "application/vnd.ms-powerpoint"},
    MimeEntry{"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    MimeEntry{"csv", "text/csv"},
    MimeEntry{"txt", "text/plain"},
    MimeEntry{"md", "text/plain"},
    MimeEntry{"json", "application/json"},
    MimeEntry{"zip", "application/zip"},
    MimeEntry{"rar", "application/vnd.rar"},
    MimeEntry{"7z", "application/x-7z-compressed"},
};

struct BadgeFamily {
    QStringList extensions;
    quint32 color;
    QString icon;
};

// The array's size is written out, so a new family needs the 6 raised as well. No extension stands
// in two families, so their order does not matter. PDF is handled apart, before this table is
// searched.
const std::array<BadgeFamily, 6> kBadgeFamilies{{
    {{u"doc"_s, u"docx"_s, u"odt"_s, u"rtf"_s}, 0xFF2563EB, u"article"_s},
    {{u"xls"_s, u"xlsx"_s, u"csv"_s, u"ods"_s}, 0xFF16A34A, u"summarize"_s},
    {{u"ppt"_s, u"pptx"_s, u"odp"_s}, 0xFFEA580C, u"desktop_windows"_s},
    {{u"zip"_s, u"rar"_s, u"7z"_s, u"tar"_s, u"gz"_s}, 0xFFD97706, u"folder_open"_s},
    {{u"txt"_s, u"md"_s, u"json"_s, u"xml"_s, u"yaml"_s, u"yml"_s, u"sql"_s}, 0xFF6366F1, u"notes"_s},
    {{u"mp3"_s, u"wav"_s, u"m4a"_s, u"ogg"_s, u"flac"_s}, 0xFF9333EA, u"music_note"_s},
}};

constexpr quint32 kPdfColor = 0xFFEF4444;
constexpr quint32 kGenericColor = 0xFF0EA5E9;
const QString kGenericIcon = u"insert_drive_file"_s;

// The badge's extension when the name has none: what the mime type suggests.
QString extensionFromMimeType(const QString& mimeType)
{
    const QString mime = mimeType.toLower();
    if (mime.contains(u"pdf"))
        return u"pdf"_s;
    // The order of these tests matters. The mime type of an xlsx or pptx file contains
    // "officedocument", so testing for "document" first would label both as docx. In the same way
    // csv must come before the general "text/" test, or "text/csv" would become txt.
    if (mime.contains(u"sheet") || mime.contains(u"excel"))
        return u"xlsx"_s;
    if (mime.contains(u"presentation") || mime.contains(u"powerpoint"))
        return u"pptx"_s;
    if (mime.contains(u"word") || mime.contains(u"document"))
        return u"docx"_s;
    if (mime.contains(u"zip"))
        return u"zip"_s;
    if (mime.contains(u"csv"))
        return u"csv"_s;
    if (mime.startsWith(u"text/"))
        return u"txt"_s;
    return {};
}

QString insertedExtension(const QString& mimeType)
{
    static const QHash<QString, QString> extensions{{u"image/jpeg"_s, u"jpg"_s},   {u"image/gif"_s, u"gif"_s},
                                                    {u"image/webp"_s, u"webp"_s},  {u"video/mp4"_s, u"mp4"_s},
                                                    {u"application/pdf"_s, u"pdf"_s}};
    // Any type outside the table gets png, image/png itself included.
    return extensions.value(mimeType, u"png"_s);
}

// Half away from zero, to `decimals` places.
QString rounded(double value, int decimals)
{
    // Only 0 and 1 work as decimals, since the scale is 1 or 10. With one decimal, 2.25 becomes
    // 22.5, rounds to 23 and prints as "2.3".
    const double scale = decimals == 0 ? 1.0 : 10.0;
    return QString::number(std::round(value * scale) / scale, 'f', decimals);
}

} // namespace

QString attachmentKindText(SocialAttachmentKind kind)
{
    // The image value gives "SocialAttachmentKind.image". A number outside the enum has no key, so
    // the text would end at the dot.
    return u"SocialAttachmentKind."_s
           + QString::fromLatin1(QMetaEnum::fromType<SocialAttachmentKind>().valueToKey(int(kind)));
}

std::optional<SocialIncomingFile> SocialIncomingFile::fromVariant(const QVariant& value)
{
    if (value.canConvert<SocialIncomingFile>())
        return value.value<SocialIncomingFile>();
    // The type must be exactly QVariantMap; other types are turned away rather than converted.
    if (value.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    const QByteArray bytes = map.value(u"bytes"_s).toByteArray();
    if (bytes.isEmpty())
        return std::nullopt;
    const QString kindName = map.value(u"kind"_s).toString();
    // The kind comes from the map alone, not from the name or mime type. A missing or unknown word
    // makes a document.
    const SocialAttachmentKind kind = kindName == u"image"_s   ? SocialAttachmentKind::image
                                      : kindName == u"video"_s ? SocialAttachmentKind::video
                                                               : SocialAttachmentKind::document;
    return SocialIncomingFile(bytes, map.value(u"name"_s).toString(), map.value(u"mimeType"_s).toString(), kind);
}

SocialAttachmentKind SocialFileUtils::classifyFile(const QString& nameOrLink, const std::optional<QString>& mimeType)
{
    // The mime type decides before the name does. It may be a real mime type, a Matrix message
    // type such as "m.image" or a bare word such as "image". So "photo.jpg" sent as "m.file" is a
    // document.
    const QString mime = mimeType.value_or(QString()).trimmed().toLower();
    if (mime.startsWith(u"image/"))
        return SocialAttachmentKind::image;
    if (mime.startsWith(u"video/"))
        return SocialAttachmentKind::video;
    if (mime == u"m.file" || mime == u"file" || mime == u"document")
        return SocialAttachmentKind::document;
    if (mime == u"m.image" || mime == u"image")
        return SocialAttachmentKind::image;
    if (mime == u"m.video" || mime == u"video")
        return SocialAttachmentKind::video;
    // Reached when the mime type is missing or names none of the above. "application/pdf" is such
    // a type, so the name then decides, and a name ending in ".png" makes it an image.
    const QString extension = extractExtension(nameOrLink);
    if (kImageExtensions.contains(extension))
        return SocialAttachmentKind::image;
    if (kVideoExtensions.contains(extension))
        return SocialAttachmentKind::video;
    return SocialAttachmentKind::document;
}

QString SocialFileUtils::extractExtension(const std::optional<QString>& nameOrLink)
{
    if (!nameOrLink || nameOrLink->trimmed().isEmpty())
        return {};
    QString text = nameOrLink->trimmed();
    // Without a "#" the index is -1, and left(-1) returns the whole text, so no check is needed;
    // the same holds for "?" below. "a/Photo.JPG?w=20#x" is cut to "a/Photo.JPG", then to
    // "Photo.JPG", and gives "jpg".
    text = text.left(text.indexOf(u'#'));
    text = text.left(text.indexOf(u'?'));
    const qsizetype slash = text.lastIndexOf(u'/');
    if (slash >= 0 && slash != text.size() - 1)
        text = text.mid(slash + 1);
    // Only the last dot counts, so "backup.tar.gz" gives "gz". A dot at the very end gives none.
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0 || dot == text.size() - 1)
        return {};
    return text.mid(dot + 1).toLower();
}

QString SocialFileUtils::resolveMimeType(SocialAttachmentKind kind, const QString& name)
{
    // A listed extension wins over the kind: "a.pdf" is "application/pdf" even when passed as an
    // image. The kind only chooses the fallback, so a video named "clip.avi" gets "video/mp4".
    const QString extension = extractExtension(name);
    for (const MimeEntry& entry : kMimeTypes)
        if (extension == QLatin1String(entry.extension))
            return QString::fromLatin1(entry.mimeType);
    switch (kind) {
    case SocialAttachmentKind::image:
        return u"image/png"_s;
    case SocialAttachmentKind::video:
        return u"video/mp4"_s;
    case SocialAttachmentKind::document:
        break;
    }
    return u"application/octet-stream"_s;
}

QString SocialFileUtils::formatBytes(std::optional<qint64> size)
{
    if (!size || *size <= 0)
        return {};
    if (*size < 1024)
        return QString::number(*size) + u" B"_s;
    if (*size < 1024 * 1024) {
        const double kilobytes = double(*size) / 1024;
        // Below 10 KB one decimal is kept, from there on none: 1536 bytes give "1.5 KB" and 20480
        // give "20 KB".
        return rounded(kilobytes, kilobytes < 10 ? 1 : 0) + u" KB"_s;
    }
    // Megabytes are the largest unit, so 5 GB reads "5120.0 MB".
    return rounded(double(*size) / (1024 * 1024), 1) + u" MB"_s;
}

FileBadgeStyle SocialFileUtils::extensionBadgeStyle(const QString& nameOrLink, const std::optional<QString>& mimeType)
{
    QString extension = extractExtension(nameOrLink);
    // The mime type helps only when the name has no extension; one that is present but unknown is
    // kept and ends in the generic badge.
    if (extension.isEmpty() && mimeType)
        extension = extensionFromMimeType(*mimeType);
    if (extension.isEmpty())
        return {kGenericColor, u"TỆP"_s, kGenericIcon};
    if (extension == u"pdf")
        return {kPdfColor, u"PDF"_s, u"text_snippet"_s};
    for (const BadgeFamily& family : kBadgeFamilies)
        if (family.extensions.contains(extension))
            return {family.color, extension.toUpper(), family.icon};
    // The label is cut to five letters: "torrent" shows as "TORRE".
    return {kGenericColor, extension.left(5).toUpper(), kGenericIcon};
}

std::optional<SocialIncomingFile> SocialFileUtils::insertedContent(const QString& mimeType, const QString& link,
                                                                   const QByteArray& data, bool imagesOnly,
                                                                   qint64 nowMs)
{
    if (data.isEmpty())
        return std::nullopt;
    // Content without a type is taken as a PNG, for its kind as well as its name and mime type.
    const QString mime = mimeType.isEmpty() ? u"image/png"_s : mimeType;
    const SocialAttachmentKind kind = classifyFile(link, mime);
    if (imagesOnly && kind != SocialAttachmentKind::image)
        return std::nullopt;
    // The time comes from the caller, so equal arguments give equal names: image/jpeg at
    // 1700000000000 becomes "pasted_1700000000000.jpg".
    const QString name = u"pasted_"_s + QString::number(nowMs) + u'.' + insertedExtension(mime);
    return SocialIncomingFile(data, name, mime, kind);
}

QStringList SocialFileUtils::insertableMimeTypes(bool imagesOnly)
{
    // Each type offered here, other than image/png, has its own row in insertedExtension. One
    // added only here would get a name ending in ".png".
    QStringList types{u"image/png"_s, u"image/jpeg"_s, u"image/gif"_s, u"image/webp"_s};
    if (!imagesOnly)
        types << u"video/mp4"_s << u"application/pdf"_s;
    return types;
}

} // namespace tessaly::features::social
