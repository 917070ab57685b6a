/*
 * Settles on one MIME type from a file name and a reported type, sorts a type into a broad media
 * kind, and picks an extension for audio. Two tables back this, one from extension to type and one
 * from audio type to extension. Their keys are lower case, so input is lowered before a lookup,
 * and a missing entry comes back as an empty string that callers read as unknown. No file is
 * opened: the name and the type string are the whole evidence.
 */
#include "core/media/media_mime_resolver.h"

#include <QHash>

namespace tessaly::core {
namespace {

// Several extensions share a type (jpg and jpeg, ogg and opus), so the table cannot be read
// backwards; audioExtensions() covers that direction for audio.
const QHash<QString, QString>& extensionTypes()
{
    // Built on the first call. C++ initialises a local static once even when threads race for it,
    // and the const table is then read without a lock.
    static const QHash<QString, QString> table{
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("webp"), QStringLiteral("image/webp")},
        {QStringLiteral("bmp"), QStringLiteral("image/bmp")},
        {QStringLiteral("heic"), QStringLiteral("image/heic")},
        {QStringLiteral("heif"), QStringLiteral("image/heif")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
        {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
        {QStringLiteral("mov"), QStringLiteral("video/quicktime")},
        {QStringLiteral("avi"), QStringLiteral("video/x-msvideo")},
        {QStringLiteral("mkv"), QStringLiteral("video/x-matroska")},
        {QStringLiteral("webm"), QStringLiteral("video/webm")},
        {QStringLiteral("m4v"), QStringLiteral("video/x-m4v")},
        {QStringLiteral("3gp"), QStringLiteral("video/3gpp")},
        {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
        {QStringLiteral("m4a"), QStringLiteral("audio/mp4")},
        {QStringLiteral("aac"), QStringLiteral("audio/aac")},
        {QStringLiteral("wav"), QStringLiteral("audio/wav")},
        {QStringLiteral("ogg"), QStringLiteral("audio/ogg")},
        {QStringLiteral("opus"), QStringLiteral("audio/ogg")},
        {QStringLiteral("flac"), QStringLiteral("audio/flac")},
        {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
        {QStringLiteral("doc"), QStringLiteral("application/msword")},
        {QStringLiteral("docx"), QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
        {QStringLiteral("xls"), QStringLiteral("application/vnd.ms-excel")},
        {QStringLiteral("xlsx"), QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")},
        {QStringLiteral("ppt"), QStringLiteral("application/vnd.ms-powerpoint")},
        {QStringLiteral("pptx"),
         QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("md"), QStringLiteral("text/markdown")},
        {QStringLiteral("markdown"), QStringLiteral("text/markdown")},
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("zip"), QStringLiteral("application/zip")},
        {QStringLiteral("rar"), QStringLiteral("application/vnd.rar")},
        {QStringLiteral("7z"), QStringLiteral("application/x-7z-compressed")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
    };
    return table;
}

// Several spellings lead to one extension: audio/wav, audio/x-wav and audio/wave all give "wav".
// The keys carry no parameters, so a caller has to cut "; codecs=..." first.
const QHash<QString, QString>& audioExtensions()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("audio/ogg"), QStringLiteral("ogg")},     {QStringLiteral("audio/opus"), QStringLiteral("opus")},
        {QStringLiteral("audio/mp4"), QStringLiteral("m4a")},     {QStringLiteral("audio/m4a"), QStringLiteral("m4a")},
        {QStringLiteral("audio/x-m4a"), QStringLiteral("m4a")},   {QStringLiteral("audio/aac"), QStringLiteral("aac")},
        {QStringLiteral("audio/mpeg"), QStringLiteral("mp3")},    {QStringLiteral("audio/mp3"), QStringLiteral("mp3")},
        {QStringLiteral("audio/wav"), QStringLiteral("wav")},     {QStringLiteral("audio/x-wav"), QStringLiteral("wav")},
        {QStringLiteral("audio/wave"), QStringLiteral("wav")},    {QStringLiteral("audio/flac"), QStringLiteral("flac")},
        {QStringLiteral("audio/x-flac"), QStringLiteral("flac")}, {QStringLiteral("audio/webm"), QStringLiteral("webm")},
        {QStringLiteral("audio/amr"), QStringLiteral("amr")},     {QStringLiteral("audio/amr-wb"), QStringLiteral("amr")},
    };
    return table;
}

// After the last dot, in lower case; empty without a dot or with one at the end.
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A leading dot still counts: ".png" has its dot at 0 and yields "png". With several dots the
    // last decides, so "a.tar.gz" yields "gz".
    if (dot < 0 || dot == fileName.size() - 1)
        return {};
    return fileName.mid(dot + 1).toLower();
}

QString extensionType(const QString& fileName)
{
    // Empty both for a name without an extension and for an extension that the table lacks.
    return extensionTypes().value(extensionOf(fileName));
}

} // namespace

QString MediaMimeResolver::resolve(const QString& fileName, const std::optional<QString>& providedMimeType)
{
    // An absent type and a blank one become the same empty string here, so the checks below need
    // not tell them apart.
    const QString provided = providedMimeType.value_or(QString()).trimmed().toLower();
    const QString fromName = extensionType(fileName);
    const QString image = QStringLiteral("image/");
    // Has to come before the next check, which would return the reported type: "a.png" reported as
    // image/jpeg gives image/png. Both sides must be images, so "a.png" reported as video/mp4
    // falls through and stays video/mp4.
    if (fromName.startsWith(image) && provided.startsWith(image) && fromName != provided)
        return fromName;
    // The default type says nothing about the content, so it is treated like no report: "a.pdf"
    // with application/octet-stream gives application/pdf.
    if (!provided.isEmpty() && provided != QLatin1String(kDefaultMimeType))
        return provided;
    return fromName.isEmpty() ? QString::fromLatin1(kDefaultMimeType) : fromName;
}

CanonicalMediaKind MediaMimeResolver::kindFor(const QString& mimeType)
{
    // Nothing is trimmed, so the prefix has to stand at the very start. An empty type matches no
    // prefix and ends as file.
    const QString lower = mimeType.toLower();
    if (lower.startsWith(QLatin1String("image/")))
        return CanonicalMediaKind::image;
    if (lower.startsWith(QLatin1String("video/")))
        return CanonicalMediaKind::video;
    if (lower.startsWith(QLatin1String("audio/")))
        return CanonicalMediaKind::audio;
    return CanonicalMediaKind::file;
}

QString MediaMimeResolver::audioExtensionForMime(const std::optional<QString>& mimeType,
                                                 const std::optional<QString>& fileName)
{
    const QString fallback = QStringLiteral("ogg");
    if (mimeType && !mimeType->trimmed().isEmpty()) {
        // Cuts the parameters before the lookup: "audio/ogg; codecs=opus" becomes "audio/ogg" and
        // gives "ogg". A type that the table lacks, such as video/mp4, finds nothing and leaves
        // the choice to the file name.
        const QString extension = audioExtensions().value(mimeType->section(u';', 0, 0).trimmed().toLower());
        if (!extension.isEmpty())
            return extension;
    }
    const QString extension = extensionOf(fileName.value_or(QString())).trimmed();
    // The extension counts when its own type is audio: "a.FLAC" gives "flac", while "clip.mp4"
    // maps to video/mp4 and gives the fallback.
    return extensionTypes().value(extension).startsWith(QLatin1String("audio/")) ? extension : fallback;
}

} // namespace tessaly::core
