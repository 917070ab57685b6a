/*
 * Adapts the core AI client to the chat feature's own interface. Each call first awaits the
 * current configuration, then narrows it to the configured provider if the chain asks for that,
 * and only then calls the core client. Chat answers come as a CoreTextStream, which puts off all
 * of this until its first next(). Transcription and task extraction do it directly within the
 * call.
 */
#include "features/chat/media_ai/core_direct_ai_client.h"

#include "core/ai/ai_config_service.h"
#include "core/ai/ai_room_privacy.h"
#include "core/ai/direct_ai_client.h"

namespace tessaly::features::chat {
namespace {

// Any chain other than configuredOnly leaves the configuration as it is.
core::AIConfig within(core::AIConfig config, AiCandidateChain chain)
{
    return chain == AiCandidateChain::configuredOnly ? core::configuredProviderOnly(std::move(config)) : config;
}

QList<core::DirectAIMessage> coreMessages(const QList<DirectAIMessage>& messages)
{
    QList<core::DirectAIMessage> converted;
    for (const DirectAIMessage& message : messages)
        converted.append({.role = message.role,
                          .content = message.content,
                          .images = message.images,
                          .attachmentNames = message.attachmentNames.isEmpty()
                                                 ? std::nullopt
                                                 : std::optional<QStringList>(message.attachmentNames)});
    return converted;
}

// Starts the core stream on the first next() and hands on its pieces one by one. It has to be
// owned by a shared_ptr, because next() calls shared_from_this().
class CoreTextStream : public AiTextStream, public std::enable_shared_from_this<CoreTextStream> {
public:
    CoreTextStream(core::DirectAIClient& client, CoreDirectAIClient::CurrentConfig config,
                   QList<core::DirectAIMessage> messages, AiCandidateChain chain)
        : client_(client), config_(std::move(config)), messages_(std::move(messages)), chain_(chain)
    {
    }

    std::optional<AiFallback> fallback() const override { return fallback_; }

    QCoro::Task<std::optional<QString>> next() override
    {
        // Held in the coroutine's frame, so the members outlive the waits below even if the caller
        // drops its last pointer meanwhile.
        const auto keepAlive = shared_from_this();
        // Later calls find stream_ set and go straight to the next piece, so the configuration is
        // read once per answer.
        if (!stream_ && !cancelled_) {
            const core::AIConfig current = co_await config_();
            const core::AIConfig config = within(current, chain_);
            // Checked again because cancel() may have run while the configuration was awaited; the
            // request is then not started at all.
            if (!cancelled_)
                stream_ = client_.chatStream(config, messages_, [this](const core::AIConfig& configured,
                                                                       const core::AIConfig& answering) {
                    fallback_ = AiFallback{core::displayName(configured.provider),
                                           core::displayName(answering.provider)};
                });
        }
        // A cancelled stream reads as one that has ended.
        if (cancelled_)
            co_return std::nullopt;
        const std::optional<QString> piece = co_await stream_->next();
        co_return piece;
    }

    void cancel() override
    {
        // The flag covers a cancel before the first next(), when there is no core stream to stop
        // yet.
        cancelled_ = true;
        if (stream_)
            stream_->cancel();
    }

private:
    // Only a reference: the client has to outlive the stream.
    core::DirectAIClient& client_;
    CoreDirectAIClient::CurrentConfig config_;
    QList<core::DirectAIMessage> messages_;
    AiCandidateChain chain_;
    std::shared_ptr<core::AiChatStream> stream_;
    // Empty until the core client reports that another configuration is answering than the
    // configured one.
    std::optional<AiFallback> fallback_;
    bool cancelled_ = false;
};

} // namespace

// Uses the process-wide client and looks the configuration up at each call, so a change made later
// applies to the next request.
CoreDirectAIClient::CoreDirectAIClient()
    : CoreDirectAIClient(
          core::DirectAIClient::instance(), [] { return core::AIConfigService::instance().currentConfig(); })
{
}

CoreDirectAIClient::CoreDirectAIClient(core::DirectAIClient& client, CurrentConfig current)
    : client_(client), current_(std::move(current))
{
}

std::shared_ptr<AiTextStream> CoreDirectAIClient::chatStream(QList<DirectAIMessage> messages, AiCandidateChain chain)
{
    // The messages are converted now, but nothing is sent until the first next().
    return std::make_shared<CoreTextStream>(client_, current_, coreMessages(messages), chain);
}

QCoro::Task<std::optional<QString>> CoreDirectAIClient::transcribeAudio(QByteArray bytes, QString mimeType,
                                                                        AiCandidateChain chain)
{
    // The stored configuration, not the cached one: before any AI screen loaded
    // it the cache is the default, which would send the recording to the gateway.
    const core::AIConfig current = co_await current_();
    // Narrowed by the listener rule here, not by within() as for chat and task extraction.
    core::AIConfig config = chain == AiCandidateChain::configuredOnly ? core::configuredListenerOnly(current) : current;
    const std::optional<QString> text = co_await client_.transcribeAudio(std::move(bytes), std::move(config),
                                                                         std::move(mimeType));
    co_return text;
}

QCoro::Task<std::optional<core::MatrixTask>> CoreDirectAIClient::extractTaskFromText(QString userId, QString text,
                                                                                     AiCandidateChain chain)
{
    const core::AIConfig current = co_await current_();
    const core::AIConfig config = within(current, chain);
    // An empty user id is passed on as none.
    std::optional<core::MatrixTask> task = co_await client_.extractTaskFromText(
        config, userId.isEmpty() ? std::nullopt : std::optional<QString>(userId), std::move(text));
    co_return task;
}

} // namespace tessaly::features::chat
