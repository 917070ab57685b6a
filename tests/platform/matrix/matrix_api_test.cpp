/*
 * Runs MatrixApi against a local stub server and checks both directions: the request that reaches
 * the wire, and the value or typed error made from the answer. A test stores canned answers by
 * path in answers_, runs a call to its end with awaitTask and then reads the recorded requests in
 * order of arrival. A path without an entry gets a 404, so a wrongly encoded path shows up as a
 * failed call.
 */
#include "platform/http/http_error.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_error.h"
#include "tests/support/await_task.h"
#include "stub_http_server.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using testing::StubHttpServer;
using testing::StubRequest;
using testing::StubResponse;
using tessaly::testing::awaitTask;

// Answers by request target; anything unknown is a Matrix 404.
class ApiTest : public ::testing::Test {
protected:
    // Declared before server_, whose handler reads it through this. The lookup happens per
    // request, so a test may add or replace answers after the server has started.
    std::map<QByteArray, StubResponse> answers_;
    StubHttpServer server_{[this](const StubRequest& request) -> std::optional<StubResponse> {
        // The query is cut off for the lookup: "/sync?since=x" finds the entry for "/sync". The
        // recorded target still has it, which is how tests check parameters.
        const auto it = answers_.find(request.target.split('?').first());
        if (it == answers_.end())
            return StubResponse{404, R"({"errcode":"M_UNRECOGNIZED","error":"no"})"};
        return it->second;
    }};
    http::HttpClient http_;
    // Built from http_ and the address of server_, so both have to be declared above it.
    MatrixApi api_{http_, server_.url()};
};

TEST_F(ApiTest, PathSegmentsArePercentEncodedAndTheTokenIsSent)
{
    // The key is the path as sent, still encoded: '!' is %21, ':' is %3A, '/' is %2F and a space
    // is %20. The state key "a/b c" thus stays one segment; a raw slash would make another path
    // and end in the 404.
    answers_["/_matrix/client/v3/rooms/%21r%3Aex.org/state/m.room.name/a%2Fb%20c"] = {200, R"({"event_id":"$e1"})"};
    api_.setAccessToken("secret");
    const std::string id = awaitTask(api_.sendStateEvent("!r:ex.org", "m.room.name", "a/b c", {{"name", "x"}}));
    EXPECT_EQ(id, "$e1");
    ASSERT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(server_.requests()[0].method, "PUT");
    EXPECT_EQ(server_.requests()[0].headers.value("authorization"), "Bearer secret");
    EXPECT_EQ(nlohmann::ordered_json::parse(server_.requests()[0].body.toStdString())["name"], "x");
}

TEST_F(ApiTest, ReceiptsAndReadMarkersPostWhatTheyAreAskedFor)
{
    using Json = nlohmann::ordered_json;
    const QByteArray room = "/_matrix/client/v3/rooms/%21r%3Aex.org";
    answers_[room + "/receipt/m.read.private/%24e1"] = {200, "{}"};
    answers_[room + "/read_markers"] = {200, "{}"};
    awaitTask(api_.sendReceipt("!r:ex.org", "m.read.private", "$e1", std::string("main")));
    awaitTask(api_.setReadMarkers("!r:ex.org", "$e1"));
    awaitTask(api_.setReadMarkers("!r:ex.org", "$e1", std::string("$e2")));
    // The final true makes the read marker public as well: $e2 is then sent as m.read next to
    // m.read.private, while the call before it sends the private one alone.
    awaitTask(api_.setReadMarkers("!r:ex.org", "$e1", std::string("$e2"), true));
    // In the order of the four calls above, since request i is compared with entry i.
    const Json expected[] = {
        {{"thread_id", "main"}},
        {{"m.fully_read", "$e1"}},
        {{"m.fully_read", "$e1"}, {"m.read.private", "$e2"}},
        {{"m.fully_read", "$e1"}, {"m.read", "$e2"}, {"m.read.private", "$e2"}},
    };
    // Fatal on a mismatch, because the loop below indexes the requests by the size of expected.
    ASSERT_EQ(server_.requests().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(server_.requests()[i].method, "POST");
        EXPECT_EQ(Json::parse(server_.requests()[i].body.toStdString()), expected[i]) << i;
    }
}

TEST_F(ApiTest, InvalidIdsAreRefusedBeforeSending)
{
    // Each call has one id without its proper sigil: a room id starting with '#', a user id
    // without '@' and an event id without '$'.
    EXPECT_THROW(awaitTask(api_.sendMessageEvent("#alias:ex.org", "m.room.message", "t1", {})), MatrixError);
    EXPECT_THROW(awaitTask(api_.invite("!r:ex.org", "bob")), MatrixError);
    EXPECT_THROW(awaitTask(api_.event("!r:ex.org", "e1")), MatrixError);
    // The exceptions alone would not prove an early refusal, as the stub's 404 is an error too.
    // The empty request list does.
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(ApiTest, ServerErrorsAndMalformedAnswersAreTypedErrors)
{
    // A 403 with an error body is a Server error that keeps its errcode. The three 200 answers
    // fail at different depths: text that is not JSON, JSON that is a list instead of an object,
    // and an object whose user_id is a number. Those have no errcode.
    const struct {
        StubResponse answer;
        MatrixError::Kind kind;
        const char* errcode;
    } cases[] = {
        {{403, R"({"errcode":"M_FORBIDDEN","error":"no"})"}, MatrixError::Kind::Server, "M_FORBIDDEN"},
        {{200, "not json"}, MatrixError::Kind::MalformedResponse, ""},
        {{200, R"(["list"])"}, MatrixError::Kind::MalformedResponse, ""},
        {{200, R"({"user_id":42})"}, MatrixError::Kind::MalformedResponse, ""},
    };
    for (const auto& c : cases) {
        answers_["/_matrix/client/v3/account/whoami"] = c.answer;
        try {
            awaitTask(api_.whoami());
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.answer.body.constData();
        } catch (const MatrixError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.answer.body.constData();
            EXPECT_EQ(error.errcode(), c.errcode);
        }
    }
}

TEST_F(ApiTest, RegisterReturnsTheAuthFlowsOn401)
{
    answers_["/_matrix/client/v3/register"] = {
        401, R"({"flows":[{"stages":["m.login.dummy"]}],"session":"s1","params":{}})"};
    // A 401 that lists flows is a normal step of registration, so it comes back as an outcome with
    // auth set and no session instead of being thrown.
    const RegisterOutcome outcome = awaitTask(api_.registerAccount({{"username", "alice"}, {"password", "pw"}}));
    EXPECT_FALSE(outcome.session.has_value());
    ASSERT_TRUE(outcome.auth.has_value());
    EXPECT_EQ(outcome.auth->session, "s1");
    EXPECT_EQ(outcome.auth->nextStage(), "m.login.dummy");
}

TEST_F(ApiTest, A401WithFlowsIsTheAuthChallengeWithOrWithoutAnErrcode)
{
    // What makes a challenge is the list of flows, not the errcode: the second case has both and
    // counts, the third has an errcode alone and does not. The text is "errcode: error" where the
    // server gave them, and otherwise names the stages on offer.
    const struct {
        const char* name;
        QByteArray body;
        bool challenge;
        const char* errcode;
        const char* text;
    } cases[] = {
        {"no errcode", R"({"session":"s1","flows":[{"stages":["m.login.sso"]},{"stages":["m.login.password"]}]})",
         true, "", "The server asks for authentication (m.login.sso, m.login.password)"},
        {"a rejected answer",
         R"({"errcode":"M_FORBIDDEN","error":"Invalid password","flows":[{"stages":["m.login.password"]}]})", true,
         "M_FORBIDDEN", "M_FORBIDDEN: Invalid password"},
        {"a bad token", R"({"errcode":"M_UNKNOWN_TOKEN","error":"Unknown token"})", false, "M_UNKNOWN_TOKEN",
         "M_UNKNOWN_TOKEN: Unknown token"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers_["/_matrix/client/v3/delete_devices"] = {401, c.body};
        try {
            awaitTask(api_.deleteDevices({"DEV2"}, std::nullopt));
            ADD_FAILURE() << "the 401 was taken for success";
        } catch (const MatrixError& error) {
            EXPECT_EQ(error.authChallenge().has_value(), c.challenge);
            EXPECT_EQ(error.errcode(), c.errcode);
            EXPECT_STREQ(error.what(), c.text);
        }
    }
}

TEST_F(ApiTest, LoginKeepsTheTokenForLaterCalls)
{
    answers_["/_matrix/client/v3/login"] = {
        200, R"({"user_id":"@alice:ex.org","access_token":"tok","device_id":"DEV","refresh_token":"ref"})"};
    answers_["/_matrix/client/v3/account/whoami"] = {200, R"({"user_id":"@alice:ex.org"})"};
    const LoginResult login = awaitTask(api_.loginWithPassword("alice", "pw"));
    EXPECT_EQ(login.deviceId, "DEV");
    EXPECT_EQ(login.refreshToken, "ref");
    // No test code sets a token here, so the "Bearer tok" checked below can only come from the
    // login answer.
    EXPECT_EQ(awaitTask(api_.whoami()), "@alice:ex.org");
    EXPECT_EQ(server_.requests().last().headers.value("authorization"), "Bearer tok");
    // Login was the first request and whoami the last, hence first() here and last() above.
    const auto body = nlohmann::ordered_json::parse(server_.requests().first().body.toStdString());
    EXPECT_EQ(body["type"], "m.login.password");
    EXPECT_EQ(body["identifier"]["user"], "alice");
}

TEST_F(ApiTest, SyncSendsItsParametersEncoded)
{
    answers_["/_matrix/client/v3/sync"] = {200, R"({"next_batch":"n"})"};
    SyncParams params;
    // Holds the separators of a query on purpose: sent raw, "a&b=c" would be read as since=a and a
    // second parameter b=c.
    params.since = "a&b=c";
    // Zero is a real value and has to be sent as "0", not dropped as if unset.
    params.timeout = std::chrono::milliseconds(0);
    params.filter = nlohmann::ordered_json{{"room", {{"timeline", {{"limit", 5}}}}}};
    params.setPresence = "offline";
    awaitTask(api_.sync(params));
    // The target is path and query alone; the made-up scheme and host turn it into a URL that Qt
    // can take apart.
    const QUrlQuery query(QUrl::fromEncoded("http://x" + server_.requests()[0].target));
    EXPECT_EQ(query.queryItemValue("since", QUrl::FullyDecoded), "a&b=c");
    EXPECT_EQ(query.queryItemValue("timeout"), "0");
    EXPECT_EQ(query.queryItemValue("set_presence"), "offline");
    EXPECT_EQ(query.queryItemValue("filter", QUrl::FullyDecoded), R"({"room":{"timeline":{"limit":5}}})");
}

TEST_F(ApiTest, ThreadPagesEncodeTheRootIdAsOneSegmentAndSendTheirPaging)
{
    answers_["/_matrix/client/v1/rooms/%21r%3Aex.org/threads"] = {200, R"({"chunk":[]})"};
    // The root "$a/b+c" becomes %24a%2Fb%2Bc, one segment between relations and m.thread. Both
    // thread endpoints are under v1, unlike the v3 paths of most tests here.
    answers_["/_matrix/client/v1/rooms/%21r%3Aex.org/relations/%24a%2Fb%2Bc/m.thread"] = {200, R"({"chunk":[]})"};
    awaitTask(api_.threadRoots("!r:ex.org", true, std::string("t&1"), 30));
    awaitTask(api_.threadRelations("!r:ex.org", "$a/b+c", std::nullopt, 100, Direction::Backward));
    ASSERT_EQ(server_.requests().size(), 2);
    const QUrlQuery roots(QUrl::fromEncoded("http://x" + server_.requests()[0].target));
    EXPECT_EQ(roots.queryItemValue("include"), "participated");
    EXPECT_EQ(roots.queryItemValue("limit"), "30");
    EXPECT_EQ(roots.queryItemValue("from", QUrl::FullyDecoded), "t&1");
    const QUrlQuery replies(QUrl::fromEncoded("http://x" + server_.requests()[1].target));
    EXPECT_EQ(replies.queryItemValue("dir"), "b");
    EXPECT_EQ(replies.queryItemValue("limit"), "100");
    // Without a paging token the parameter is left out, not sent empty.
    EXPECT_FALSE(replies.hasQueryItem("from"));
}

TEST_F(ApiTest, MediaDownloadFallsBackToTheUnauthenticatedPath)
{
    // Just the older path has an answer. The authenticated v1 path is tried first and gets the
    // stub's 404, which triggers the second request.
    answers_["/_matrix/media/v3/download/ex.org/abc"] = {200, "bytes", "image/png"};
    EXPECT_EQ(awaitTask(api_.downloadMedia("mxc://ex.org/abc")), "bytes");
    ASSERT_EQ(server_.requests().size(), 2);
    EXPECT_EQ(server_.requests()[0].target, "/_matrix/client/v1/media/download/ex.org/abc");
    EXPECT_THROW(awaitTask(api_.downloadMedia("mxc://ex.org/a/../b")), MatrixError);
}

TEST_F(ApiTest, MediaUploadReturnsTheContentUri)
{
    answers_["/_matrix/media/v3/upload"] = {200, R"({"content_uri":"mxc://ex.org/new"})"};
    EXPECT_EQ(awaitTask(api_.uploadMedia("data", "text/plain", "a b.txt")), "mxc://ex.org/new");
    EXPECT_EQ(server_.requests()[0].headers.value("content-type"), "text/plain");
    EXPECT_EQ(server_.requests()[0].body, "data");
    // The file name travels in the query, with its space as %20 and not as '+'.
    EXPECT_TRUE(server_.requests()[0].target.endsWith("?filename=a%20b.txt"));
}

TEST_F(ApiTest, TimeOutsAreTransportErrors)
{
    // An empty optional leaves the request without an answer, so the call can end only by its time
    // limit.
    StubHttpServer silent([](const StubRequest&) { return std::optional<StubResponse>(); });
    MatrixApi api(http_, silent.url());
    api.setRequestTimeout(std::chrono::milliseconds(100));
    try {
        awaitTask(api.versions());
        FAIL() << "an unanswered request succeeded";
    } catch (const http::HttpError& error) {
        EXPECT_EQ(error.kind(), http::HttpError::Kind::TimedOut);
    }
}

} // namespace
} // namespace tessaly::platform::matrix
