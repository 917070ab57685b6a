#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

enum class CanonicalMediaKind { image, video, audio, file };

// The MIME type of a file from its name and the type its source reported.
class MediaMimeResolver {
public:
    MediaMimeResolver() = delete;

    static constexpr const char* kDefaultMimeType = "application/octet-stream";

    // The extension decides between two image types; otherwise a reported
    // type wins over the extension's, which wins over the default.
    static QString resolve(const QString& fileName, const std::optional<QString>& providedMimeType = std::nullopt);
    // By the top-level type, in any case; everything else is a file.
    static CanonicalMediaKind kindFor(const QString& mimeType);
    // Without the dot: from the audio type, else from an audio file name,
    // else "ogg".
    static QString audioExtensionForMime(const std::optional<QString>& mimeType,
                                         const std::optional<QString>& fileName);
};

} // namespace tessaly::core
