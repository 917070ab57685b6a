/*
 * Makes a file name received from elsewhere usable on disk and tells whether opening it would
 * start a program. sanitize runs a chain of steps whose order matters: strip hidden characters,
 * keep the last path segment, replace reserved characters, then shorten, avoid device names and
 * add an extension. runsWhenOpened shares the first step, so both judge a name without its
 * invisible characters. resolveCollisionSafeFile expects a name that has already been through
 * sanitize.
 */
#include "core/media/media_filename_sanitizer.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace tessaly::core {
namespace {

// Windows opens the device, not a file, for these stems, whatever the extension.
bool isDeviceName(const QString& stem)
{
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9¹²³]|lpt[0-9¹²³]|conin\\$|conout\\$)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return device.match(stem).hasMatch();
}

// The stem ends at the first dot, not the last, since "nul.tar.gz" still means the device. An
// underscore after the stem breaks the match: "con.txt" becomes "con_.txt". Blanks are ignored for
// the test but kept in the result.
QString withoutDeviceName(const QString& name)
{
    const qsizetype dot = name.indexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    if (!isDeviceName(stem.trimmed()))
        return name;
    return stem + u'_' + (dot < 0 ? QString() : name.mid(dot));
}

bool isIllegal(QChar c)
{
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c);
}

// Never between the two halves of a surrogate pair.
QString leftWhole(const QString& text, qsizetype length)
{
    // If the last unit kept is a high surrogate, its partner would be cut off, so the result is
    // one unit shorter than asked.
    if (length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

// Lengths are UTF-16 units. The stem pays for the cut: with ".pdf", four units are set aside and
// the stem keeps at most kMaxLength - 4.
QString truncatePreservingExtension(const QString& name)
{
    const qsizetype max = MediaFilenameSanitizer::kMaxLength;
    if (name.size() <= max)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at the start or end marks no extension, so such a name is simply cut at the limit.
    if (dot > 0 && dot < name.size() - 1) {
        const QString extension = name.mid(dot);
        // An extension that alone fills the limit would leave no room for a stem; the whole name
        // is cut instead.
        if (extension.size() < max)
            return leftWhole(name.left(dot), max - extension.size()) + extension;
    }
    return leftWhole(name, max);
}

QString withExtension(const QString& name, const QString& mimeType)
{
    // An extension already present is kept even when the MIME type says otherwise.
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
    // Parameters and case are dropped: "Image/JPEG; q=1" is looked up as "image/jpeg". An unknown
    // type leaves the name without an extension.
    const QString type = mimeType.section(u';', 0, 0).trimmed().toLower();
    const auto extension = extensions.constFind(type);
    return extension == extensions.cend() ? name : name + u'.' + *extension;
}

bool taken(const QString& path)
{
    const QFileInfo entry(path);
    // exists() follows links and is false for a dangling one, yet the name is in use, so links are
    // tested separately.
    return entry.exists() || entry.isSymLink();
}

} // namespace

QString MediaFilenameSanitizer::shownName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    // Works on whole code points, because a format character beyond the basic plane would be split
    // into two surrogates and missed. Removing U+202E matters most: "photo", that mark and
    // "gpj.exe" can be displayed as "photoexe.jpg".
    for (const char32_t codePoint : name.toUcs4()) {
        if (QChar::category(codePoint) != QChar::Other_Format)
            shown.append(QChar::fromUcs4(codePoint));
    }
    return shown;
}

bool MediaFilenameSanitizer::runsWhenOpened(const QString& name)
{
    static const QSet<QString> launchers{
        // Windows
        QStringLiteral("exe"), QStringLiteral("bat"), QStringLiteral("cmd"), QStringLiteral("com"),
        QStringLiteral("msi"), QStringLiteral("msp"), QStringLiteral("lnk"), QStringLiteral("url"),
        QStringLiteral("scr"), QStringLiteral("pif"), QStringLiteral("cpl"), QStringLiteral("hta"),
        QStringLiteral("js"), QStringLiteral("jse"), QStringLiteral("vbs"), QStringLiteral("vbe"),
        QStringLiteral("wsf"), QStringLiteral("wsh"), QStringLiteral("ps1"), QStringLiteral("psm1"),
        QStringLiteral("reg"), QStringLiteral("appref-ms"), QStringLiteral("application"),
        // Linux and macOS
        QStringLiteral("desktop"), QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"), QStringLiteral("ksh"), QStringLiteral("run"), QStringLiteral("bin"),
        QStringLiteral("appimage"), QStringLiteral("command"), QStringLiteral("tool"), QStringLiteral("app"),
        QStringLiteral("pkg"), QStringLiteral("deb"), QStringLiteral("rpm"), QStringLiteral("apk"),
        // Interpreted anywhere
        QStringLiteral("jar"), QStringLiteral("py"), QStringLiteral("pyw"), QStringLiteral("pl"),
        QStringLiteral("rb"),
    };
    // Windows drops trailing dots and blanks: "run.exe. " opens as "run.exe".
    static const QRegularExpression trailing(QStringLiteral("[.\\s]+$"));
    // Hidden characters go first, or one at the end would shield the dots and blanks before it
    // from the pattern.
    const QString shown = shownName(name).remove(trailing);
    const qsizetype dot = shown.lastIndexOf(u'.');
    // Only the last extension counts, in any case: "a.png.EXE" is a launcher, "a.exe.png" is not.
    // A name without a dot gives false.
    return dot >= 0 && launchers.contains(shown.mid(dot + 1).toLower());
}

QString MediaFilenameSanitizer::sanitize(const QString& name, const QString& mimeType)
{
    static const QRegularExpression edges(QStringLiteral("^[.\\s]+|[.\\s]+$"));
    QString safe = shownName(name).trimmed();
    // Both separators are made equal before the split, so a Windows path is cut to its last
    // segment on any system. "..\docs/a:b.pdf" leaves "a:b.pdf", and the loop below turns that
    // into "a_b.pdf".
    safe.replace(u'\\', u'/');
    safe = safe.section(u'/', -1).trimmed();
    safe.remove(QStringLiteral(".."));
    for (QChar& c : safe) {
        if (isIllegal(c))
            c = u'_';
    }
    // Dots and blanks at either end go, so a name made only of them ends up empty and takes the
    // fallback. The same happens to a path that ends in a slash.
    safe = safe.trimmed().remove(edges);
    if (safe.isEmpty())
        safe = QString::fromLatin1(kFallbackName);
    // Shortening comes first so that the device test sees the stem as it was finally cut.
    return withExtension(withoutDeviceName(truncatePreservingExtension(safe)), mimeType);
}

QString MediaFilenameSanitizer::resolveCollisionSafeFile(const QString& folder, const QString& name)
{
    const QString candidate = folder + u'/' + name;
    if (!taken(candidate))
        return candidate;
    // The number goes before the last extension: "a.pdf" becomes "a_1.pdf", then "a_2.pdf", and
    // "a.tar.gz" becomes "a.tar_1.gz". A name such as ".env" counts as all stem and gives
    // ".env_1".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString numbered = folder + u'/' + stem + u'_' + QString::number(n) + extension;
        // Nothing is created here; the caller has to write the file.
        if (!taken(numbered))
            return numbered;
    }
}

} // namespace tessaly::core
