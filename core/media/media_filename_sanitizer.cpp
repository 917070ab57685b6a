#include "core/media/media_filename_sanitizer.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace tessaly::core {
namespace {

bool isIllegal(QChar c)
{
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c);
}

// Never between the two halves of a surrogate pair.
QString leftWhole(const QString& text, qsizetype length)
{
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString truncatePreservingExtension(const QString& name)
{
    const qsizetype max = MediaFilenameSanitizer::kMaxLength;
    if (name.size() <= max)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0 && dot < name.size() - 1) {
        const QString extension = name.mid(dot);
        if (extension.size() < max)
            return leftWhole(name.left(dot), max - extension.size()) + extension;
    }
    return leftWhole(name, max);
}

QString withExtension(const QString& name, const QString& mimeType)
{
    if (name.contains(u'.') && !name.endsWith(u'.'))
        return name;
    static const QHash<QString, QString> extensions{
        {QStringLiteral("image/jpeg"), QStringLiteral("jpg")},  {QStringLiteral("image/png"), QStringLiteral("png")},
        {QStringLiteral("image/gif"), QStringLiteral("gif")},   {QStringLiteral("image/webp"), QStringLiteral("webp")},
        {QStringLiteral("image/heic"), QStringLiteral("heic")}, {QStringLiteral("video/mp4"), QStringLiteral("mp4")},
        {QStringLiteral("video/quicktime"), QStringLiteral("mov")},
        {QStringLiteral("audio/mpeg"), QStringLiteral("mp3")},  {QStringLiteral("audio/mp4"), QStringLiteral("m4a")},
        {QStringLiteral("audio/ogg"), QStringLiteral("ogg")},
        {QStringLiteral("application/pdf"), QStringLiteral("pdf")},
    };
    const QString type = mimeType.section(u';', 0, 0).trimmed().toLower();
    const auto extension = extensions.constFind(type);
    return extension == extensions.cend() ? name : name + u'.' + *extension;
}

bool taken(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

} // namespace

QString MediaFilenameSanitizer::sanitize(const QString& name, const QString& mimeType)
{
    static const QRegularExpression edges(QStringLiteral("^[.\\s]+|[.\\s]+$"));
    QString safe = name.trimmed();
    safe.replace(u'\\', u'/');
    safe = safe.section(u'/', -1).trimmed();
    safe.remove(QStringLiteral(".."));
    for (QChar& c : safe) {
        if (isIllegal(c))
            c = u'_';
    }
    safe = safe.trimmed().remove(edges);
    if (safe.isEmpty())
        safe = QString::fromLatin1(kFallbackName);
    return withExtension(truncatePreservingExtension(safe), mimeType);
}

QString MediaFilenameSanitizer::resolveCollisionSafeFile(const QString& folder, const QString& name)
{
    const QString candidate = folder + u'/' + name;
    if (!taken(candidate))
        return candidate;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString numbered = folder + u'/' + stem + u'_' + QString::number(n) + extension;
        if (!taken(numbered))
            return numbered;
    }
}

} // namespace tessaly::core
