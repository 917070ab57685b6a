/*
 * Runs UiaRequests against a scripted call that throws queued MatrixErrors and then succeeds. Each
 * test fills the script, subscribes handlers, drives run() to its end through awaitTask, and then
 * compares the auth values the call received with what the handlers were given. The paths covered
 * are a rejected and repeated answer, a cancel, and failures that reach no handler. The script is
 * shared by reference between the test and the call under test, so it must outlive the run.
 */
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/uia_request.h"
#include "tests/support/await_task.h"

#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;
using Json = nlohmann::ordered_json;

// Offers two flows of one stage each, so either stage may come next. Without an errcode this is a
// first question; with one it stands for the reply to a rejected answer.
Json challenge(const std::string& session, std::optional<std::string> errcode = std::nullopt)
{
    Json body{{"session", session},
              {"flows", Json::array({{{"stages", {"m.login.password"}}}, {{"stages", {"m.login.dummy"}}}})},
              {"params", Json::object()},
              {"completed", Json::array()}};
    if (errcode)
        body["errcode"] = *errcode;
    return body;
}

MatrixError errorWith(int status, const Json& body)
{
    return MatrixError::fromResponse(status, QByteArray::fromStdString(body.dump()));
}

// Answers each call with the next scripted failure, then with success.
struct ScriptedCall {
    // Consumed from the front; an empty queue means the next call succeeds.
    std::deque<MatrixError> failures;
    // One entry per call, failed ones included; nullopt records a call made without auth.
    std::vector<std::optional<Json>> auths;

    QCoro::Task<void> call(std::optional<Json> auth)
    {
        // Recorded before the throw, so that failed attempts are counted too.
        auths.push_back(std::move(auth));
        if (!failures.empty()) {
            // Copied, since pop_front destroys the element a reference would point to.
            MatrixError next = failures.front();
            failures.pop_front();
            throw next;
        }
        // Makes this function a coroutine, so the throw above is kept in the task and surfaces
        // where it is awaited, not out of call() itself.
        co_return;
    }
};

UiaRequests::Call callOf(ScriptedCall& script)
{
    return [&script](std::optional<Json> auth) { return script.call(std::move(auth)); };
}

// Three calls are expected: one without auth, which gets the s1 challenge, one with "wrong", which
// gets M_FORBIDDEN, and one with "right", which finds the queue empty and succeeds.
TEST(UiaRequestsTest, AnswersAreSentWithTheSessionAndARejectionAsksTheSameRequestAgain)
{
    ScriptedCall script;
    script.failures = {errorWith(401, challenge("s1")), errorWith(401, challenge("s1", "M_FORBIDDEN"))};
    UiaRequests requests;
    std::vector<std::shared_ptr<UiaRequest>> heard;
    std::vector<int> rejections;
    const auto subscription = requests.subscribe([&](const std::shared_ptr<UiaRequest>& request) {
        heard.push_back(request);
        rejections.push_back(request->rejections());
        // The rejection count tells the two rounds apart: 0 on the first question, 1 after the
        // refused password.
        const std::string password = request->rejections() == 0 ? "wrong" : "right";
        // Answered later, as a user would.
        QTimer::singleShot(0, [request, password] {
            // The timer holds its own shared_ptr, so the request is still alive when the answer
            // comes after the handler has returned.
            request->complete({{"type", "m.login.password"}, {"password", password}});
        });
    });
    awaitTask(requests.run(callOf(script)));

    ASSERT_EQ(heard.size(), 2u);
    // Pointer equality: the second round reuses the request object instead of making a new one.
    EXPECT_EQ(heard[0], heard[1]);
    EXPECT_EQ(rejections, (std::vector<int>{0, 1}));
    EXPECT_EQ(heard[0]->state().errcode, "M_FORBIDDEN");
    EXPECT_EQ(heard[0]->nextStages(), (std::vector<std::string>{"m.login.password", "m.login.dummy"}));
    EXPECT_EQ(heard[0]->status(), UiaRequest::Status::done);
    ASSERT_EQ(script.auths.size(), 3u);
    EXPECT_FALSE(script.auths[0].has_value());
    EXPECT_EQ(script.auths[1]->at("session"), "s1");
    EXPECT_EQ(script.auths[1]->at("password"), "wrong");
    EXPECT_EQ(script.auths[2]->at("session"), "s1");
    EXPECT_EQ(script.auths[2]->at("password"), "right");
    // Answered once, the request takes no second answer.
    EXPECT_FALSE(heard[0]->complete({{"type", "m.login.dummy"}}));
    EXPECT_FALSE(heard[0]->cancel("late"));
}

// The handler cancels while it is being notified, so the request is already settled before the
// second subscriber's turn.
TEST(UiaRequestsTest, ACancelFailsTheOperationWithTheCallersText)
{
    ScriptedCall script;
    script.failures = {errorWith(401, challenge("s2"))};
    UiaRequests requests;
    std::vector<std::shared_ptr<UiaRequest>> heard;
    const auto first = requests.subscribe([&](const std::shared_ptr<UiaRequest>& request) {
        heard.push_back(request);
        request->cancel("UIA_SSO_REQUIRED: stages={m.login.sso}");
    });
    // The first answer counts; a later subscriber is not asked.
    const auto second =
        requests.subscribe([&](const std::shared_ptr<UiaRequest>& request) { heard.push_back(request); });
    try {
        awaitTask(requests.run(callOf(script)));
        FAIL() << "the cancelled operation succeeded";
    } catch (const UiaCancelled& error) {
        EXPECT_STREQ(error.what(), "UIA_SSO_REQUIRED: stages={m.login.sso}");
    }
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]->status(), UiaRequest::Status::cancelled);
    // A cancel is not sent on as an answer: the one call is the one that drew the challenge.
    EXPECT_EQ(script.auths.size(), 1u);
}

TEST(UiaRequestsTest, FailuresThatAreNoAuthQuestionPassThrough)
{
    struct Case {
        const char* name;
        MatrixError error;
        bool subscribed;
        // Picks the expected exception: UiaCancelled when set, otherwise the original MatrixError.
        bool cancelled;
    };
    // A 401 without session and flows is no question, and neither is a 500 whose body looks like
    // one. The last row is a real question with no subscriber left.
    const std::vector<Case> cases{
        {"bad token", errorWith(401, {{"errcode", "M_UNKNOWN_TOKEN"}, {"error", "Unknown token"}}), true, false},
        {"server error", errorWith(500, challenge("s3")), true, false},
        {"nobody answers", errorWith(401, challenge("s4")), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCall script;
        script.failures = {c.error};
        UiaRequests requests;
        int heard = 0;
        UiaRequests::Subscription subscription =
            requests.subscribe([&](const std::shared_ptr<UiaRequest>&) { ++heard; });
        // Ends the subscription before the run starts, so the challenge finds nobody to ask.
        if (!c.subscribed)
            subscription.reset();
        if (c.cancelled)
            EXPECT_THROW(awaitTask(requests.run(callOf(script))), UiaCancelled);
        else
            EXPECT_THROW(awaitTask(requests.run(callOf(script))), MatrixError);
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(script.auths.size(), 1u);
    }
}

} // namespace
} // namespace tessaly::platform::matrix
