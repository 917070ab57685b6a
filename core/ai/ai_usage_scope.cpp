/*
 * Reads the feature tag of the current zone, if one is set.
 */
#include "core/ai/ai_usage_scope.h"

namespace tessaly::core {

std::optional<AIFeature> AIUsageScope::current()
{
    if (const Context& tag = Zone::current())
        return *tag;
    return std::nullopt;
}

} // namespace tessaly::core
