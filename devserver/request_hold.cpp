/*
 * Delays finished answers until a test releases them. pass() swaps a matching reply for one whose
 * poll function keeps the real answer, and the release route raises a counter that those functions
 * compare against. Advancing the state's stream is what gets waiting requests looked at again. The
 * poll functions capture this object, so it has to outlive the replies it holds.
 */
#include "devserver/request_hold.h"

#include "devserver/router.h"
#include "devserver/server_state.h"

namespace tessaly::devserver {
namespace {

// A held answer that nobody releases still goes out in the end.
constexpr int kHoldCeilingMs = 120000;

} // namespace

RequestHold::RequestHold(ServerState& state, std::vector<std::string> fragments, int first, std::string method)
    : state_(state), fragments_(std::move(fragments)), first_(first), method_(std::move(method))
{
}

bool RequestHold::matches(const QByteArray& method, const QByteArray& path) const
{
    if (!method_.empty() && method.toStdString() != method_)
        return false;
    for (const std::string& fragment : fragments_)
        if (path.contains(QByteArray::fromStdString(fragment)))
            return true;
    return false;
}

Reply RequestHold::pass(const QByteArray& method, const QByteArray& path, Reply reply)
{
    // A reply that already has its own poll function is left alone, since its answer does not
    // exist yet.
    if (reply.poll || !matches(method, path))
        return reply;
    // With first_ at 2, the first two matches are held and the third, counted as 3, passes.
    if (first_ > 0 && ++matched_ > first_)
        return reply;
    ++held_;
    // Moving the stream on wakes a test waiting for a held request.
    state_.advance();
    // Each answer waits for the next release after its own arrival: one held while releases_ is 0
    // needs 1, one held after that release needs 2.
    const std::uint64_t release = releases_ + 1;
    Reply held(HttpResponse{});
    held.waitMs = kHoldCeilingMs;
    held.poll = [this, release, answer = std::move(reply.response)](bool timedOut) -> std::optional<HttpResponse> {
        if (!timedOut && releases_ < release)
            return std::nullopt;
        // Leaving by release or by timeout both lower the count.
        --held_;
        return answer;
    };
    return held;
}

void RequestHold::addRoutes(Router& router)
{
    router.add("GET", "/_devserver/hold/v1/held", Access::Public, [this](RequestContext&) {
        const auto count = [this] { return HttpResponse::json(200, {{"held", held_}}); };
        if (held_ > 0)
            return Reply(count());
        Reply wait(HttpResponse{});
        wait.waitMs = kHoldCeilingMs;
        wait.poll = [this, count](bool timedOut) -> std::optional<HttpResponse> {
            if (held_ == 0 && !timedOut)
                return std::nullopt;
            // On a timeout this answers with a count of 0.
            return count();
        };
        return wait;
    });
    router.add("POST", "/_devserver/hold/v1/release", Access::Public, [this](RequestContext&) {
        ++releases_;
        state_.advance();
        return Reply::json({{"released", held_}});
    });
}

} // namespace tessaly::devserver
