#include "core/matrix/homeserver_capabilities.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

std::vector<Json> flows(const char* text)
{
    std::vector<Json> list;
    for (const Json& flow : Json::parse(text))
        list.push_back(flow);
    return list;
}

struct RegisterCase {
    const char* name;
    std::optional<QString> errcode;
    int status;
    const char* flows;
    std::optional<bool> enabled;
    bool keepsError;
    bool keepsFlows;
    bool hasRetry;
};

class FromRegisterProbeTest : public ::testing::TestWithParam<RegisterCase> { };

TEST_P(FromRegisterProbeTest, FirstMatchingRowDecides)
{
    const RegisterCase& c = GetParam();
    const QString error = QStringLiteral("server says no");
    const HomeserverCapabilities result =
        HomeserverCapabilities::fromRegisterProbe(c.errcode, error, flows(c.flows), milliseconds(1500), c.status);
    EXPECT_EQ(result.registrationEnabled, c.enabled);
    EXPECT_EQ(result.registrationError, c.keepsError ? std::optional(error) : std::nullopt);
    EXPECT_EQ(result.registrationFlows.size(), c.keepsFlows ? flows(c.flows).size() : 0u);
    EXPECT_EQ(result.retryAfter, c.hasRetry ? std::optional(milliseconds(1500)) : std::nullopt);
}

const char* passwordFlow = R"([{"stages":["m.login.password"]}])";

INSTANTIATE_TEST_SUITE_P(
    Rows, FromRegisterProbeTest,
    ::testing::Values(
        RegisterCase{"OpenWithFlows", std::nullopt, 401, passwordFlow, true, false, true, false},
        RegisterCase{"EmptyStagesAreUnknown", std::nullopt, 401, R"([{"stages":[""]},{"stages":[]}])",
                     std::nullopt, false, false, false},
        RegisterCase{"RateLimited", QStringLiteral("M_LIMIT_EXCEEDED"), 429, "[]", std::nullopt, false, false, true},
        RegisterCase{"Forbidden", QStringLiteral("M_FORBIDDEN"), 403, "[]", false, true, false, false},
        RegisterCase{"UnrecognisedEvenAsServerError", QStringLiteral("M_UNRECOGNIZED"), 500, "[]", false, true,
                     false, false},
        RegisterCase{"ServerErrorIsUnknown", std::nullopt, 502, "[]", std::nullopt, false, false, false},
        RegisterCase{"SuccessIsOpenWithoutFlows", std::nullopt, 200, passwordFlow, true, false, false, false},
        RegisterCase{"OtherClientErrorIsClosed", QStringLiteral("M_INVALID_USERNAME"), 400, "[]", false, true,
                     false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::core
