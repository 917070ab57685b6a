#pragma once

#include <QString>

namespace tessaly::core {

// An image as a message carries it: a data URI, an http(s) URL or bare base64.

// The base64 that goes out for an image or a file: the part after its last ",".
QString dataUriPayload(const QString& image);

// The image's own media type: a data URI's, else the type its decoded bytes
// begin with (JPEG, PNG, WEBP or GIF), else JPEG.
QString imageMediaType(const QString& image);

// The image as a URL for an OpenAI-compatible message: data URIs and web
// addresses unchanged, bare base64 as a data URI of its own type.
QString imageUrlPart(const QString& image);

} // namespace tessaly::core
