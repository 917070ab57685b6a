#pragma once

#include "core/utils/shared_completion.h"
#include "features/chat/media_ai/direct_ai_client.h"

#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace tessaly::testing {

using features::chat::AiCandidateChain;
using features::chat::AiFallback;
using features::chat::AiTextStream;
using features::chat::DirectAIClient;
using features::chat::DirectAIMessage;

// An answer the test feeds piece by piece.
class FakeAiStream : public AiTextStream {
public:
    void push(const QString& piece)
    {
        pieces_.push_back(piece);
        wake();
    }
    void finish()
    {
        finished_ = true;
        wake();
    }
    void fail(std::exception_ptr error)
    {
        error_ = std::move(error);
        wake();
    }
    // The answer comes from another provider than the configured one.
    void answeredBy(AiFallback fallback) { fallback_ = std::move(fallback); }
    bool isCancelled() const { return cancelled_; }
    std::optional<AiFallback> fallback() const override { return fallback_; }

    QCoro::Task<std::optional<QString>> next() override
    {
        while (pieces_.empty() && !finished_ && !error_ && !cancelled_) {
            const auto woken = std::make_shared<core::SharedCompletion>();
            wake_ = woken;
            co_await core::SharedCompletion::wait(woken);
        }
        if (cancelled_)
            co_return std::nullopt;
        if (!pieces_.empty()) {
            const QString piece = pieces_.front();
            pieces_.pop_front();
            co_return piece;
        }
        if (error_)
            std::rethrow_exception(error_);
        co_return std::nullopt;
    }

    void cancel() override
    {
        cancelled_ = true;
        wake();
    }

private:
    void wake()
    {
        if (const auto woken = std::exchange(wake_, nullptr))
            woken->complete();
    }

    std::deque<QString> pieces_;
    bool finished_ = false;
    bool cancelled_ = false;
    std::exception_ptr error_;
    std::optional<AiFallback> fallback_;
    std::shared_ptr<core::SharedCompletion> wake_;
};

// The AI client for as long as it lives: records each request and hands the
// test its stream.
class FakeAiClient : public DirectAIClient {
public:
    struct Request {
        QList<DirectAIMessage> messages;
        AiCandidateChain chain;
        std::shared_ptr<FakeAiStream> stream;
    };

    FakeAiClient() { DirectAIClient::setInstance(this); }
    ~FakeAiClient() override { DirectAIClient::setInstance(nullptr); }
    FakeAiClient(const FakeAiClient&) = delete;
    FakeAiClient& operator=(const FakeAiClient&) = delete;

    std::shared_ptr<AiTextStream> chatStream(QList<DirectAIMessage> messages, AiCandidateChain chain) override
    {
        auto stream = std::make_shared<FakeAiStream>();
        if (fallback)
            stream->answeredBy(*fallback);
        if (answer) {
            for (const QString& piece : *answer)
                stream->push(piece);
            stream->finish();
        }
        requests.push_back({std::move(messages), chain, stream});
        return stream;
    }

    QCoro::Task<std::optional<QString>> transcribeAudio(QByteArray bytes, QString mimeType,
                                                        AiCandidateChain chain) override
    {
        transcriptions.push_back({std::move(bytes), std::move(mimeType), chain});
        co_return transcript;
    }

    QCoro::Task<std::optional<core::MatrixTask>> extractTaskFromText(QString userId, QString text,
                                                                     AiCandidateChain chain) override
    {
        extractions.push_back({std::move(userId), std::move(text), chain});
        // A copy: QCoro's Task moves from an lvalue that co_return names.
        co_return std::optional<core::MatrixTask>(extractedTask);
    }

    FakeAiStream& lastStream() { return *requests.back().stream; }

    // When set, each request is answered at once with these pieces.
    std::optional<QStringList> answer;
    // When set, each answer comes from a backup provider.
    std::optional<AiFallback> fallback;
    std::vector<Request> requests;

    struct Extraction {
        QString userId;
        QString text;
        AiCandidateChain chain;
    };
    // The task each extraction gives, and who asked for which text.
    std::optional<core::MatrixTask> extractedTask;
    std::vector<Extraction> extractions;

    struct Transcription {
        QByteArray bytes;
        QString mimeType;
        AiCandidateChain chain;
    };
    // What each transcription yields.
    std::optional<QString> transcript;
    std::vector<Transcription> transcriptions;
};

} // namespace tessaly::testing
