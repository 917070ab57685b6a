#pragma once

#include <QString>

namespace tessaly::core {

// File names from messages, pickers and peers made safe to create.
class MediaFilenameSanitizer {
public:
    MediaFilenameSanitizer() = delete;

    static constexpr qsizetype kMaxLength = 120;
    static constexpr const char* kFallbackName = "media_file";

    // The last path segment without "..", reserved, control or format
    // characters and edge dots, at most 120 characters, with an extension
    // from the MIME type when it has none. A Windows device name (CON,
    // LPT1...) gets a "_" after its stem.
    static QString sanitize(const QString& name, const QString& mimeType);
    // The name as a message shows it: without format characters (direction
    // marks and overrides, zero-width characters), so that the extension read
    // is the one the file has.
    static QString shownName(const QString& name);
    // Whether opening a file of this name runs it as a program or a launcher
    // (.exe, .desktop, .sh, .lnk ...), decided on its last extension.
    static bool runsWhenOpened(const QString& name);
    // folder/name, or folder/stem_n.ext for the first n that is free. The
    // file is not created.
    static QString resolveCollisionSafeFile(const QString& folder, const QString& name);
};

} // namespace tessaly::core
