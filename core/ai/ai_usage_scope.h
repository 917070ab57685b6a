#pragma once

#include "core/matrix/zone_value.h"
#include "core/ai/ai_usage_event.h"

#include <memory>
#include <optional>
#include <utility>

namespace tessaly::core {

// The feature tag of AI work: a request is recorded under the tag current
// where it is sent. Work started inside run() sees the tag up to its first
// suspension; a coroutine that sends after one takes context() when it starts
// and puts it back with within() around each step that sends. The inner of
// two nested scopes wins. UI thread only.
class AIUsageScope {
public:
    // The tag as work carries it along; none outside every scope.
    using Context = std::shared_ptr<const AIFeature>;

    AIUsageScope() = delete;

    // Runs the body with the feature as the tag and returns what it returns
    // (typically a task); errors pass through unchanged.
    template <class Body>
    static auto run(AIFeature feature, Body&& body)
    {
        return within(std::make_shared<const AIFeature>(feature), std::forward<Body>(body));
    }

    // Makes a stream under the tag. The AI client's streams are cold and keep
    // the tag they were made with for every step, so nothing is sent and
    // nothing is recorded before the first next().
    template <class Make>
    static auto stream(AIFeature feature, Make&& make)
    {
        return run(feature, std::forward<Make>(make));
    }

    static std::optional<AIFeature> current();
    static Context context() { return Zone::current(); }

    // Runs the body with a context taken earlier as the current one.
    template <class Body>
    static auto within(Context context, Body&& body)
    {
        const Zone::Scope scope(std::move(context));
        return std::forward<Body>(body)();
    }

private:
    using Zone = ZoneValue<const AIFeature>;
};

} // namespace tessaly::core
