/*
 * Throws errors of several kinds and checks that the name reported for them is the bare class
 * name, free of message text.
 */
#include "core/utils/error_type_name.h"

#include "core/stores/draft_owner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace tessaly::core {
namespace {

// Returns null if nothing was thrown; otherwise the pointer keeps the exception alive after the
// handler ends.
std::exception_ptr caught(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST(ErrorTypeNameTest, NamesTheClassWithoutNamespacesOrMessage)
{
    // A thrown int has no class deriving from std::exception, so it gets the generic text.
    const std::pair<std::function<void()>, QString> cases[] = {
        {[] { throw DraftUnavailable(QStringLiteral("secret detail")); }, QStringLiteral("DraftUnavailable")},
        {[] { throw std::out_of_range("secret detail"); }, QStringLiteral("out_of_range")},
        {[] { const auto json = nlohmann::json::parse("{\"token\": secret"); }, QStringLiteral("parse_error")},
        {[] { throw 7; }, QStringLiteral("unknown error")},
    };
    for (const auto& [raise, expected] : cases) {
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(errorTypeName(caught(raise)), expected);
    }
}

} // namespace
} // namespace tessaly::core
