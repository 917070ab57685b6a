/*
 * Runs the last step of a password reset against a stub homeserver that plays back scripted
 * answers. A 401 asking for the e-mail stage makes the controller poll in the background until the
 * server accepts or answers differently; other refusals end the attempt at once. The tests await
 * submit() for the first answer and messageChanged for the outcome, then inspect the recorded
 * requests.
 */
#include "features/auth/logic/verify_account_controller.h"
#include "tests/features/auth/reset_session_fixture.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/next_signal.h"

#include <nlohmann/json.hpp>

namespace tessaly::features::auth {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using testing::StubRequest;
using testing::StubResponse;
using testing::awaitTask;

StubResponse answer(int status, const Json& body) { return {status, QByteArray::fromStdString(body.dump())}; }

// The nested braces make flows an array holding one object, as in
// {"session":"uia-7","flows":[{"stages":["m.login.password"]}],"params":{}}.
Json challenge(const std::vector<std::string>& stages)
{
    return {{"session", "uia-7"}, {"flows", {{{"stages", stages}}}}, {"params", Json::object()}};
}

// A homeserver whose password change answers from a script, one answer per request.
class ChallengeTest : public testing::ResetSessionFixture {
protected:
    void SetUp() override
    {
        startSignedOut(server_.url());
        // Comes after startSignedOut(), which clears any reset under way. The secret and sid set
        // here are the ones expected in the first request body.
        passwordResetStateProvider().set(PasswordResetState::fromResponse(
            QStringLiteral("secret-1"), server_.url(), 1, QStringLiteral("sid-1")));
        // The limits are chosen around the longest time a test waits: a short pause keeps retries
        // quick, and five ceilings are more than a test waits for.
        verify_.setRetryTiming(20ms, 5 * tessaly::testing::kAwaitCeiling);
    }

    std::vector<Json> passwordBodies() const
    {
        std::vector<Json> bodies;
        for (const StubRequest& request : server_.requests()) {
            // Requests to other endpoints are left out; the rest stay in order of arrival.
            if (request.target.endsWith("/account/password"))
                bodies.push_back(Json::parse(request.body.toStdString()));
        }
        return bodies;
    }

    // Declared before the server, whose handler uses it, so it is destroyed after the server.
    std::vector<StubResponse> script_;
    testing::StubHttpServer server_{[this](const StubRequest&) -> std::optional<StubResponse> {
        // An unplanned extra request gets a 500, which ends the attempt with a failure instead of
        // leaving it polling.
        if (script_.empty())
            return answer(500, {{"errcode", "M_UNKNOWN"}});
        // Copied before the erase, which would invalidate a reference to the front.
        StubResponse next = script_.front();
        script_.erase(script_.begin());
        return next;
    }};
    VerifyAccountController verify_;
};

TEST_F(ChallengeTest, RetriesCarryOnlyTheChallengeSessionUntilTheServerAccepts)
{
    script_ = {answer(401, challenge({"m.login.email.identity"})), answer(401, challenge({"m.login.email.identity"})),
               answer(200, Json::object())};
    awaitTask(verify_.submit(QStringLiteral("new-password-2")));
    // submit() is done after the first 401, while the second 401 and the 200 are still in the
    // script for the background retries.
    ASSERT_TRUE(verify_.retrying());
    ASSERT_TRUE(awaitTask(testing::nextEmission(&verify_, &VerifyAccountController::messageChanged)));
    EXPECT_EQ(verify_.message(), QStringLiteral("Mật khẩu đã được đặt lại. Bạn có thể đăng nhập."));

    const auto bodies = passwordBodies();
    ASSERT_EQ(bodies.size(), 3u);
    // Objects in ordered_json compare by key order too, so the expected text lists the keys in the
    // order they are sent.
    EXPECT_EQ(bodies[0], Json::parse(R"({"auth":{"type":"m.login.email.identity",
        "threepid_creds":{"sid":"sid-1","client_secret":"secret-1"}},
        "logout_devices":false,"new_password":"new-password-2"})"));
    for (std::size_t i = 1; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i], Json::parse(R"({"auth":{"session":"uia-7"},"logout_devices":false,
            "new_password":"new-password-2"})"));
    for (const StubRequest& request : server_.requests())
        EXPECT_FALSE(request.headers.contains("authorization")) << "a signed-out client has no token to send";
}

TEST_F(ChallengeTest, AnswersOtherThanTheEmailChallengeEndTheAttemptWithTheirMessage)
{
    const QString otherStage = QStringLiteral("Máy chủ yêu cầu bước xác minh khác.");
    const QString failed = QStringLiteral("Không thể đặt lại mật khẩu. Vui lòng thử lại.");
    // The stage is the right one here, but without a session a retry would have nothing to refer
    // to.
    Json withoutSession = challenge({"m.login.email.identity"});
    withoutSession.erase("session");
    const std::vector<std::pair<StubResponse, QString>> cases{
        {answer(401, challenge({"m.login.password"})), otherStage},
        {answer(401, challenge({"m.login.recaptcha"})), otherStage},
        {answer(401, withoutSession), otherStage},
        {answer(403, {{"errcode", "M_FORBIDDEN"}, {"error", "no"}}), failed},
        {answer(500, {{"errcode", "M_UNKNOWN"}}), failed},
    };
    for (const auto& [response, message] : cases) {
        script_ = {response};
        awaitTask(verify_.submit(QStringLiteral("new-password-2")));
        EXPECT_EQ(verify_.message(), message) << response.body.toStdString();
        EXPECT_FALSE(verify_.retrying()) << response.body.toStdString();
        // The reset data survives a failed attempt, so the next submit() in this loop can use it
        // again.
        EXPECT_TRUE(passwordResetStateProvider().value());
    }
}

TEST_F(ChallengeTest, ARetryRefusedOtherwiseStopsPolling)
{
    script_ = {answer(401, challenge({"m.login.email.identity"})), answer(400, {{"errcode", "M_UNKNOWN"}})};
    awaitTask(verify_.submit(QStringLiteral("new-password-2")));
    ASSERT_TRUE(verify_.retrying());
    ASSERT_TRUE(awaitTask(testing::nextEmission(&verify_, &VerifyAccountController::messageChanged)));
    EXPECT_EQ(verify_.message(), QStringLiteral("Không thể đặt lại mật khẩu. Vui lòng thử lại."));
    EXPECT_FALSE(verify_.retrying());
    // One first attempt and one retry: the 400 is final, unlike the 401 before it.
    EXPECT_EQ(passwordBodies().size(), 2u);
}

} // namespace
} // namespace tessaly::features::auth
