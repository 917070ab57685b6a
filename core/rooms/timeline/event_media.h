#pragma once

#include "core/rooms/timeline/message_enums.h"

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

using MediaUrlMaker = std::function<std::optional<QString>(const QString& mxc)>;

// The download URL of a media value of an event. Only an mxc:// URI becomes
// one, through the maker; any other URL an event names is never fetched.
std::optional<QString> eventMediaUrl(const QString& value, const MediaUrlMaker& maker);

// The attachment's URL: "url", else the encrypted file's, else the thumbnail.
std::optional<QString> attachmentUrl(const nlohmann::ordered_json& content, const MediaUrlMaker& maker);
std::optional<QString> thumbnailUrl(const nlohmann::ordered_json& content, const MediaUrlMaker& maker);
// An integer member of "info" ("w", "h", "size").
std::optional<qint64> mediaInfo(const nlohmann::ordered_json& content, const char* key);
std::optional<QString> mediaInfoMimetype(const nlohmann::ordered_json& content);
// The kind of an m.file attachment from its MIME type and name.
MessageType sniffAttachmentType(const nlohmann::ordered_json& content);

} // namespace tessaly::core
