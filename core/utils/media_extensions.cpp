/*
 * Sorts file names into pictures, films and sounds by their extension alone, without opening the
 * file. One table serves both directions, from a name to its kind and from a kind to its
 * extensions, so the two cannot disagree.
 */
#include "core/utils/media_extensions.h"

namespace tessaly::core {
namespace {

struct MediaExtension {
    const char* extension;
    MediaExtensionKind kind;
};

constexpr MediaExtensionKind kImage = MediaExtensionKind::image;
constexpr MediaExtensionKind kVideo = MediaExtensionKind::video;
constexpr MediaExtensionKind kAudio = MediaExtensionKind::audio;

// Entries must be in lower case without a dot, since mediaExtensions returns them as written, in
// this order.
constexpr MediaExtension kMediaExtensions[] = {
    {"png", kImage},  {"jpg", kImage},  {"jpeg", kImage}, {"gif", kImage},  {"webp", kImage}, {"bmp", kImage},
    {"heic", kImage}, {"heif", kImage}, {"svg", kImage},  {"mp4", kVideo},  {"mov", kVideo},  {"avi", kVideo},
    {"mkv", kVideo},  {"webm", kVideo}, {"flv", kVideo},  {"3gp", kVideo},  {"m4v", kVideo},  {"ogv", kVideo},
    {"mp3", kAudio},  {"m4a", kAudio},  {"aac", kAudio},  {"ogg", kAudio},  {"wav", kAudio},  {"opus", kAudio},
    {"flac", kAudio},
};

} // namespace

MediaExtensionKind mediaKindOfName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return MediaExtensionKind::none;
    // For "a.b.MP4" this is "MP4", which matches mp4. A name ending in a dot leaves an empty view,
    // which equals no entry and so gives none.
    const QStringView extension = QStringView(fileName).sliced(dot + 1);
    for (const MediaExtension& known : kMediaExtensions)
        if (extension.compare(QLatin1StringView(known.extension), Qt::CaseInsensitive) == 0)
            return known.kind;
    return MediaExtensionKind::none;
}

bool namesPictureOrFilm(const QString& fileName)
{
    const MediaExtensionKind kind = mediaKindOfName(fileName);
    return kind == MediaExtensionKind::image || kind == MediaExtensionKind::video;
}

QStringList mediaExtensions(MediaExtensionKind kind)
{
    QStringList extensions;
    // No entry has the kind none, so asking for it returns an empty list.
    for (const MediaExtension& known : kMediaExtensions)
        if (known.kind == kind)
            extensions.append(QLatin1StringView(known.extension));
    return extensions;
}

} // namespace tessaly::core
