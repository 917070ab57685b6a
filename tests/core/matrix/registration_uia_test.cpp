/*
 * Parses user-interactive authentication bodies as a homeserver sends them and checks which stages
 * openRegistrationStages says are still to be answered, and in which order.
 */
#include "core/matrix/registration_uia.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using Stages = std::vector<std::string>;

TEST(RegistrationUiaTest, FollowsTheFirstFlowItCanFinish)
{
    const struct {
        const char* name;
        const char* body;
        // An empty list and nullopt mean different things: an empty list says the chosen flow has
        // all its stages completed, nullopt that no flow can be followed. A flow listed with no
        // stages at all gives nullopt, not an empty list.
        std::optional<Stages> open;
    } cases[] = {
        {"dummy beside e-mail", R"({"flows":[{"stages":["m.login.dummy"]},{"stages":["m.login.email.identity"]}]})",
         Stages{"m.login.dummy"}},
        {"e-mail listed first", R"({"flows":[{"stages":["m.login.email.identity"]},{"stages":["m.login.dummy"]}]})",
         Stages{"m.login.dummy"}},
        {"a flow mixing in e-mail is passed over",
         R"({"flows":[{"stages":["m.login.password","m.login.email.identity"]},{"stages":["m.login.password"]}]})",
         Stages{"m.login.password"}},
        {"stages in the flow's order", R"({"flows":[{"stages":["m.login.dummy","m.login.password"]}]})",
         Stages{"m.login.dummy", "m.login.password"}},
        {"completed stages are skipped",
         R"({"flows":[{"stages":["m.login.dummy","m.login.password"]}],"completed":["m.login.dummy"]})",
         Stages{"m.login.password"}},
        {"the flow is done", R"({"flows":[{"stages":["m.login.dummy"]}],"completed":["m.login.dummy"]})", Stages{}},
        {"only stages answered elsewhere",
         R"({"flows":[{"stages":["m.login.email.identity"]},{"stages":["m.login.registration_token"]}]})",
         std::nullopt},
        {"an empty flow", R"({"flows":[{"stages":[]}]})", std::nullopt},
        {"no flows", R"({"flows":[]})", std::nullopt},
    };
    // A flow counts only as a whole: password followed by e-mail is passed over, although its
    // first stage could be answered, and the later flow with password alone is taken.
    for (const auto& c : cases)
        EXPECT_EQ(openRegistrationStages(platform::matrix::UiaState::parse(Json::parse(c.body))), c.open) << c.name;
}

} // namespace
} // namespace tessaly::core
