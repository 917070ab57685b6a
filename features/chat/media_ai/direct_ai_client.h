#pragma once

#include "core/veska/matrix_task.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

namespace tessaly::features::chat {

// One message of a request to the AI provider.
struct DirectAIMessage {
    QString role;
    QString content;
    // Data URLs of attached images; none for text-only messages.
    std::optional<QStringList> images;
    QStringList attachmentNames;

    bool operator==(const DirectAIMessage&) const = default;
};

// Which providers a request may reach: only the configured one, or also its
// backups and the built-in gateway when it does not answer.
enum class AiCandidateChain { configuredOnly, withBackups };

// A backup provider answered for the configured one; their display names.
struct AiFallback {
    QString configuredProvider;
    QString answeringProvider;
};

// One streamed answer, read piece by piece.
class AiTextStream {
public:
    virtual ~AiTextStream() = default;
    // Once the answer is complete: set when another provider than the
    // configured one gave it.
    virtual std::optional<AiFallback> fallback() const { return std::nullopt; }
    // The next piece of text; none once the answer is complete or the stream
    // was cancelled. Raises the error that ended the request.
    virtual QCoro::Task<std::optional<QString>> next() = 0;
    // Ends the request; a pending next() yields none.
    virtual void cancel() = 0;
};

// The AI client as the chat feature uses it. The app registers the client
// of the AI subsystem; without one, AI analysis reports itself unavailable.
class DirectAIClient {
public:
    virtual ~DirectAIClient() = default;

    // Streams the answer of the signed-in user's AI configuration to the messages.
    virtual std::shared_ptr<AiTextStream> chatStream(QList<DirectAIMessage> messages, AiCandidateChain chain) = 0;
    // The words spoken in the audio, none when the provider heard nothing.
    virtual QCoro::Task<std::optional<QString>> transcribeAudio(QByteArray bytes, QString mimeType,
                                                                AiCandidateChain chain) = 0;
    // The pending task a chat text describes, created by the user; none when the AI finds none.
    virtual QCoro::Task<std::optional<core::MatrixTask>> extractTaskFromText(QString userId, QString text,
                                                                             AiCandidateChain chain) = 0;

    // The registered client, or null.
    static DirectAIClient* instance();
    static void setInstance(DirectAIClient* client);

    // The user's text for an error of an AI request.
    static QString formatErrorFor(const std::exception& error);
};

} // namespace tessaly::features::chat
