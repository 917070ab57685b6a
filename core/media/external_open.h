#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaly::core {

// What may be handed to the system's default program, by content.
struct OpenableMedia {
    QString mimeType;
    QString extension;
};

// Opening a decrypted attachment with another program. What a file runs as
// follows its extension, which the sender chose, so only pictures and films
// whose content is one of a few known types are opened, under the extension
// of that type; anything else is only ever saved.
class ExternalOpen {
public:
    ExternalOpen() = delete;

    // The type the content is, when it is one that may be opened.
    static std::optional<OpenableMedia> openableType(const QByteArray& bytes);
    // Writes a copy named "open_", the content's SHA-256 and the type's own
    // extension into the private share folder and opens it; false when the
    // content may not be opened or the system could not open it.
    static bool openCopy(const QByteArray& bytes);
};

} // namespace tessaly::core
