/*
 * Wraps another HTTP client so that requests sent for a signed-in user leave a usage event. send()
 * creates the AIUsageRequest, hands the request on and returns the response inside a
 * RecordedResponse. That wrapper owns both from then on, feeds each chunk to the usage object and
 * reports the end. Several paths may report an end, and finishOnce() keeps the first one.
 */
#include "core/ai/ai_usage_recording_client.h"

#include "core/ai/ai_usage_request.h"
#include "core/ai/ai_usage_scope.h"
#include "core/ai/ai_usage_service.h"
#include "core/services/guarded_zone.h"

#include <utility>

namespace tessaly::core {
namespace {

// The inner response as it stands, with its body counted on the way and the
// request recorded at the body's end, at its error or when it is cancelled
// (also by being dropped unfinished).
class RecordedResponse : public AiStreamedResponse {
public:
    RecordedResponse(std::unique_ptr<AiStreamedResponse> inner, std::unique_ptr<AIUsageRequest> usage)
        : inner_(std::move(inner)), usage_(std::move(usage))
    {
    }
    ~RecordedResponse() override
    {
        // With no end recorded yet, a response dropped midway counts as cancelled, while one read
        // to its end but never judged counts as success.
        usage_->finishOnce(bodyEnded_ ? AIUsageOutcome::success : AIUsageOutcome::cancelled);
    }

    int status() const override { return inner_->status(); }
    QByteArray header(const QByteArray& name) const override { return inner_->header(name); }

    QCoro::Task<std::optional<QByteArray>> nextChunk(std::chrono::milliseconds idleLimit) override
    {
        std::optional<QByteArray> chunk;
        try {
            chunk = co_await inner_->nextChunk(idleLimit);
        } catch (...) {
            // Recorded before the inner response is cancelled, so the error and its text are the
            // outcome that stays.
            usage_->finishOnce(AIUsageOutcome::error, describeError(std::current_exception()));
            inner_->cancel();
            throw;
        }
        // No chunk means the body has ended. If a judge was announced, the event waits for
        // judgedBody(), which may still turn the outcome into an error.
        if (chunk)
            usage_->received(*chunk);
        else if (judged_)
            bodyEnded_ = true;
        else
            usage_->finishOnce(AIUsageOutcome::success);
        co_return chunk;
    }

    void cancel() override
    {
        usage_->finishOnce(bodyEnded_ ? AIUsageOutcome::success : AIUsageOutcome::cancelled);
        inner_->cancel();
    }

    void willJudgeBody() override { judged_ = true; }
    void judgedBody(const std::optional<QString>& cutOffReason) override
    {
        if (cutOffReason)
            usage_->finishOnce(AIUsageOutcome::error, *cutOffReason);
        else
            usage_->finishOnce(AIUsageOutcome::success);
    }

private:
    std::unique_ptr<AiStreamedResponse> inner_;
    std::unique_ptr<AIUsageRequest> usage_;
    bool judged_ = false;
    bool bodyEnded_ = false;
};

} // namespace

AIUsageRecordingClient::AIUsageRecordingClient(std::shared_ptr<AiHttpClient> inner, AIUsageService* usageService,
                                               CurrentAIUser currentUserId, Clock clock)
    : inner_(inner ? std::move(inner) : std::make_shared<NetworkAiHttpClient>()),
      usageService_(usageService ? usageService : &AIUsageService::instance()),
      currentUserId_(currentUserId ? std::move(currentUserId) : CurrentAIUser(&signedInMatrixUserId)),
      clock_(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime))
{
}

QCoro::Task<std::unique_ptr<AiStreamedResponse>> AIUsageRecordingClient::send(AiHttpRequest request)
{
    // Without a user there is no log to write to, so the request passes through unrecorded.
    const std::optional<QString> userId = currentUserId_();
    if (!userId || userId->isEmpty())
        co_return co_await inner_->send(std::move(request));
    // Built before the request is moved away and before the send suspends, after which the feature
    // tag may no longer be current.
    auto usage = std::make_unique<AIUsageRequest>(request, *userId, AIUsageScope::current().value_or(AIFeature::other),
                                                  *usageService_, clock_);
    std::unique_ptr<AiStreamedResponse> response;
    try {
        response = co_await inner_->send(std::move(request));
    } catch (...) {
        usage->failedToSend(std::current_exception());
        throw;
    }
    usage->responded(response->status(), response->header("Content-Type"));
    co_return std::make_unique<RecordedResponse>(std::move(response), std::move(usage));
}

} // namespace tessaly::core
