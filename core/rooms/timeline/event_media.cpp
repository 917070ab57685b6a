/*
 * Reads the media members of an event's content: URLs, numbers, MIME type and attachment kind. The
 * URL readers all end in eventMediaUrl, which hands only mxc URIs to the maker. A member that is
 * missing or of the wrong type gives an empty result, not an error.
 */
#include "core/rooms/timeline/event_media.h"

#include "core/rooms/timeline/event_fields.h"
#include "core/utils/media_extensions.h"

namespace tessaly::core {

namespace {

using namespace event_fields;

} // namespace

std::optional<QString> eventMediaUrl(const QString& value, const MediaUrlMaker& maker)
{
    if (!maker)
        return std::nullopt;
    const QString text = value.trimmed();
    if (text.isEmpty() || text == QLatin1String("null") || !text.startsWith(QLatin1String("mxc://")))
        return std::nullopt;
    return maker(text);
}

// The first url member that is text settles the result: if it is not an mxc URI, the answer is
// empty and the thumbnail is not tried.
std::optional<QString> attachmentUrl(const Json& content, const MediaUrlMaker& maker)
{
    // A member of another type than text counts as absent.
    for (const Json* holder : {&content, &objectMember(content, "file")})
        if (const auto url = stringMember(*holder, "url"))
            return eventMediaUrl(*url, maker);
    return thumbnailUrl(content, maker);
}

std::optional<QString> thumbnailUrl(const Json& content, const MediaUrlMaker& maker)
{
    const auto url = stringMember(objectMember(content, "info"), "thumbnail_url");
    return url ? eventMediaUrl(*url, maker) : std::nullopt;
}

std::optional<qint64> mediaInfo(const Json& content, const char* key)
{
    const Json& info = objectMember(content, "info");
    if (!info.contains(key))
        return std::nullopt;
    const Json& value = info.at(key);
    // An unsigned number above the signed range would turn negative, so 9223372036854775807 is
    // returned and 9223372036854775808 is not. A fraction such as 12.5 is refused too.
    if (value.is_number_integer() && !(value.is_number_unsigned() && value.get<quint64>() > quint64(INT64_MAX)))
        return value.get<qint64>();
    return std::nullopt;
}

std::optional<QString> mediaInfoMimetype(const Json& content)
{
    return stringMember(objectMember(content, "info"), "mimetype");
}

MessageType sniffAttachmentType(const Json& content)
{
    const QString mime = mediaInfoMimetype(content).value_or(QString()).toLower();
    const MediaExtensionKind named =
        mediaKindOfName(stringMember(content, "filename").value_or(stringMember(content, "body").value_or(QString())));
    // Either sign is enough and images are tested first, so a name of image kind wins over a video
    // MIME type.
    if (mime.startsWith(QLatin1String("image/")) || named == MediaExtensionKind::image)
        return MessageType::image;
    if (mime.startsWith(QLatin1String("video/")) || named == MediaExtensionKind::video)
        return MessageType::video;
    if (mime.startsWith(QLatin1String("audio/")) || named == MediaExtensionKind::audio)
        return MessageType::audio;
    return MessageType::file;
}

} // namespace tessaly::core
