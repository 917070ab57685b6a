#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// One chat message handed to the AI client for one request.
struct DirectAIMessage {
    // "system", "user" or "assistant".
    QString role;
    QString content;
    // Each a data URI, a web address or bare base64 of an image.
    std::optional<QStringList> images;
    // Names of everything attached to the turn; never sent to a provider.
    std::optional<QStringList> attachmentNames;
    // Data URIs of attached documents and audio recordings.
    std::optional<QStringList> files;
    // File names by position in files; may be shorter than files.
    std::optional<QStringList> fileNames;

    nlohmann::ordered_json toJson() const;

    bool operator==(const DirectAIMessage&) const = default;
};

bool isAudioFile(const QString& file);
// Some message carries an audio recording.
bool requestHasAudio(const QList<DirectAIMessage>& messages);
// Some message carries an image or a file other than audio.
bool requestHasImageOrDocument(const QList<DirectAIMessage>& messages);

} // namespace tessaly::core
