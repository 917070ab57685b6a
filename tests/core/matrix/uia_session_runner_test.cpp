/*
 * Feeds literal 401 bodies and flow lists to the interactive-auth code and checks the decision
 * that comes back. from401 turns a homeserver and a JSON body into a UiaSessionState whose
 * nextAction holds a kind, a stage and, for the browser case, an address. The other tests take the
 * pieces one at a time: the stage union, the fallback address, the retry payload after an
 * out-of-band stage, and the preferred stage of a flow list. No network is involved, since the
 * bodies are string literals.
 */
#include "core/matrix/uia_session_runner.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// The explicit port lets the fallback test see that the port survives into the built address.
const QUrl runnerHomeserver(QStringLiteral("https://hs.example:8448"));

// One row of the decision table. A stage of nullopt goes with the unsupported kind; the other rows
// name the stage that was picked.
struct ActionCase {
    const char* name;
    const char* body;
    UiaActionKind kind;
    std::optional<QString> stage;
};

class UiaNextActionTest : public ::testing::TestWithParam<ActionCase> { };

TEST_P(UiaNextActionTest, DecidesTheActionFromTheOfferedStages)
{
    const ActionCase& c = GetParam();
    const UiaSessionState state = UiaSessionRunner::from401(runnerHomeserver, Json::parse(c.body));
    EXPECT_EQ(state.nextAction.kind, c.kind) << toString(state.nextAction.kind).toStdString();
    EXPECT_EQ(state.nextAction.stage, c.stage);
    // Checked in both directions: a browserFallback action must carry an address, and a row of
    // another kind fails if one appears.
    EXPECT_EQ(state.nextAction.fallbackUri.has_value(), c.kind == UiaActionKind::browserFallback);
    EXPECT_FALSE(state.outOfBandStageCompleted);
}

// Order in the body does not decide: terms comes in the first flow and email in the second, yet
// email wins. Password and dummy work without a session, while recaptcha without one is
// unsupported. In the last row the only usable stage is m.login.sso, and the empty session counts
// as none, so the browser is not offered. The row names become test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bodies, UiaNextActionTest,
    ::testing::Values(
        ActionCase{"PasswordWithoutSession", R"({"flows":[{"stages":["m.login.password"]}]})",
                   UiaActionKind::password, QStringLiteral("m.login.password")},
        ActionCase{"RecaptchaWithoutSession", R"({"flows":[{"stages":["m.login.recaptcha"]}]})",
                   UiaActionKind::unsupported, std::nullopt},
        ActionCase{"EmailBeatsTermsAcrossFlows",
                   R"({"session":"s","flows":[{"stages":["m.login.recaptcha","m.login.terms"]},)"
                   R"({"stages":["m.login.email.identity"]}]})",
                   UiaActionKind::waitForEmail, QStringLiteral("m.login.email.identity")},
        ActionCase{"DummyWithSession", R"({"session":"s","flows":[{"stages":["m.login.dummy"]}]})",
                   UiaActionKind::complete, QStringLiteral("m.login.dummy")},
        ActionCase{"DummyWithoutSession", R"({"flows":[{"stages":["m.login.dummy"]}]})", UiaActionKind::complete,
                   QStringLiteral("m.login.dummy")},
        ActionCase{"FlowsNotAList", R"({"session":"s","flows":{"stages":["m.login.password"]}})",
                   UiaActionKind::unsupported, std::nullopt},
        ActionCase{"TokenBeatsTerms",
                   R"({"session":"s","flows":[{"stages":["m.login.terms","m.login.registration_token"]}]})",
                   UiaActionKind::registrationToken, QStringLiteral("m.login.registration_token")},
        ActionCase{"RecaptchaWithTermsGivesTerms",
                   R"({"session":"s","flows":[{"stages":["m.login.recaptcha","m.login.terms"]}]})",
                   UiaActionKind::terms, QStringLiteral("m.login.terms")},
        ActionCase{"SsoOnlyGoesToTheBrowser", R"({"session":"s","flows":[{"stages":["m.login.sso"]}]})",
                   UiaActionKind::browserFallback, QStringLiteral("m.login.sso")},
        ActionCase{"MalformedStagesAndEmptySessionSkipped",
                   R"({"session":"","flows":[7,{"stages":"m.login.password"},{"stages":["",3,"m.login.sso"]}]})",
                   UiaActionKind::unsupported, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Five entries shrink to three: the second m.login.password is a duplicate and the empty string is
// dropped.
TEST(UiaSessionRunnerTest, StagesAreTheUnionOfAllFlowsInFirstSeenOrder)
{
    const Json flows = Json::parse(
        R"([{"stages":["m.login.terms","m.login.password"]},{"stages":["m.login.password","m.login.dummy",""]}])");
    EXPECT_EQ(UiaSessionRunner::stages(flows),
              (QStringList{QStringLiteral("m.login.terms"), QStringLiteral("m.login.password"),
                           QStringLiteral("m.login.dummy")}));
}

// The ampersand in abc&d is the point here. Unescaped, it would split the query, and reading the
// session back would give only abc.
TEST(UiaSessionRunnerTest, BrowserFallbackCarriesTheSessionInItsAddress)
{
    const UiaSessionState state = UiaSessionRunner::from401(
        runnerHomeserver, Json::parse(R"({"session":"abc&d","flows":[{"stages":["m.login.recaptcha"]}]})"));
    // Has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(state.nextAction.fallbackUri);
    const QUrl& uri = *state.nextAction.fallbackUri;
    EXPECT_EQ(uri.path(), QStringLiteral("/_matrix/client/v3/auth/m.login.recaptcha/fallback/web"));
    EXPECT_EQ(QUrlQuery(uri).queryItemValue(QStringLiteral("session"), QUrl::FullyDecoded), QStringLiteral("abc&d"));
    EXPECT_EQ(uri.port(), 8448);
}

// The base address ends in a slash, and the result must still join with a single one. The slash
// inside the stage must become %2F, or the stage would turn into two path segments.
TEST(UiaSessionRunnerTest, FallbackUriKeepsThePathPrefixAndEncodesTheStage)
{
    const QUrl uri = UiaSessionRunner::fallbackUri(QUrl(QStringLiteral("http://hs.example/matrix/base/")),
                                                   QStringLiteral("org.example/custom"), QStringLiteral("s1"));
    EXPECT_EQ(uri.toString(QUrl::FullyEncoded),
              QStringLiteral("http://hs.example/matrix/base/_matrix/client/v3/auth/org.example%2Fcustom/fallback/web"
                             "?session=s1"));
}

// retryPayload stays empty until completeOutOfBandStage has been called, and even then it needs a
// session to send. Completion returns a new state and leaves nextAction as it was.
TEST(UiaSessionRunnerTest, RetryPayloadOnlyAfterAnOutOfBandStageWithASession)
{
    const UiaSessionState withSession = UiaSessionRunner::from401(
        runnerHomeserver, Json::parse(R"({"session":"s9","flows":[{"stages":["m.login.email.identity"]}]})"));
    EXPECT_FALSE(withSession.retryPayload());
    const UiaSessionState completed = withSession.completeOutOfBandStage();
    EXPECT_TRUE(completed.outOfBandStageCompleted);
    EXPECT_EQ(completed.nextAction, withSession.nextAction);
    EXPECT_EQ(completed.retryPayload(), Json::parse(R"({"auth":{"session":"s9"}})"));

    const UiaSessionState withoutSession = UiaSessionRunner::from401(
        runnerHomeserver, Json::parse(R"({"flows":[{"stages":["m.login.email.identity"]}]})"));
    EXPECT_FALSE(withoutSession.completeOutOfBandStage().retryPayload());
}

// Password wins even as the second stage of the second flow, and email wins even behind x.
// Otherwise the first stage of the first usable flow is taken: a flow whose stages value is a
// string is passed over, so x is chosen. An empty stage list yields nullopt.
TEST(UiaFlowAnalysisTest, PrefersPasswordThenEmailThenTheFirstStage)
{
    const auto preferred = [](const char* flows) {
        std::vector<Json> list;
        for (const Json& flow : Json::parse(flows))
            list.push_back(flow);
        return UiaFlowAnalysis::fromFlows(list).preferredStage;
    };
    EXPECT_EQ(preferred(R"([{"stages":["m.login.email.identity"]},{"stages":["a","m.login.password"]}])"),
              QStringLiteral("m.login.password"));
    EXPECT_EQ(preferred(R"([{"stages":["x","m.login.email.identity"]}])"), QStringLiteral("m.login.email.identity"));
    EXPECT_EQ(preferred(R"([{"stages":"m.login.password"},{"stages":["x","y"]}])"), QStringLiteral("x"));
    EXPECT_EQ(preferred(R"([{"stages":[]}])"), std::nullopt);
}

} // namespace
} // namespace tessaly::core
