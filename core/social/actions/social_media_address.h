#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// The mxc URI, as "mxc://server/id", that a picture, media or file address of
// someone's content names: an mxc URI itself, or a media download or
// thumbnail address; none for anything else (a local path, "file:", "blob:",
// another page), which is then never fetched or read.
std::optional<QString> socialMediaMxc(const QString& url);

} // namespace tessaly::core
