#pragma once

#include <QString>

namespace tessaly::core {

// File names from messages, pickers and peers made safe to create.
class MediaFilenameSanitizer {
public:
    MediaFilenameSanitizer() = delete;

    static constexpr qsizetype kMaxLength = 120;
    static constexpr const char* kFallbackName = "media_file";

    // The last path segment without "..", reserved or control characters and
    // edge dots, at most 120 characters, with an extension from the MIME
    // type when it has none.
    static QString sanitize(const QString& name, const QString& mimeType);
    // folder/name, or folder/stem_n.ext for the first n that is free. The
    // file is not created.
    static QString resolveCollisionSafeFile(const QString& folder, const QString& name);
};

} // namespace tessaly::core
