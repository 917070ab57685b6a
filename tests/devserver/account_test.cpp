#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

using AccountTest = DevserverTest;

TEST_F(AccountTest, RegisterAnswersWithChallengeThenAcceptsDummyStage)
{
    const HttpResult challenge =
        call("POST", "/_matrix/client/v3/register", {{"username", "mai"}, {"password", "secret-pass"}});
    ASSERT_EQ(challenge.status, 401);
    const Json body = challenge.json();
    EXPECT_FALSE(body.value("session", "").empty());
    EXPECT_EQ(body["flows"][0]["stages"][0], "m.login.dummy");
    EXPECT_TRUE(body["completed"].empty());

    const std::string token = registerUser("lan");
    const HttpResult whoami = call("GET", "/_matrix/client/v3/account/whoami", nullptr, token);
    ASSERT_EQ(whoami.status, 200);
    EXPECT_EQ(whoami.json()["user_id"], "@lan:localhost");
    EXPECT_FALSE(whoami.json().value("device_id", "").empty());
}

TEST_F(AccountTest, LoginByLocalpartOrUserIdAndRejectsWrongPassword)
{
    registerUser("hoa", "right-pass");
    struct Case {
        Json login;
        int status;
    };
    const Case cases[] = {
        {{{"type", "m.login.password"}, {"identifier", {{"type", "m.id.user"}, {"user", "hoa"}}}, {"password", "right-pass"}}, 200},
        {{{"type", "m.login.password"}, {"user", "@hoa:localhost"}, {"password", "right-pass"}}, 200},
        {{{"type", "m.login.password"}, {"user", "hoa"}, {"password", "wrong"}}, 403},
        {{{"type", "m.login.password"}, {"user", "nobody"}, {"password", "right-pass"}}, 403},
    };
    for (const Case& c : cases) {
        const HttpResult result = call("POST", "/_matrix/client/v3/login", c.login);
        EXPECT_EQ(result.status, c.status) << c.login.dump();
        if (c.status == 200) {
            const HttpResult whoami = call("GET", "/_matrix/client/v3/account/whoami", nullptr,
                                           result.json().value("access_token", ""));
            EXPECT_EQ(whoami.json()["user_id"], "@hoa:localhost");
        } else {
            EXPECT_EQ(result.errcode(), "M_FORBIDDEN");
        }
    }
}

TEST_F(AccountTest, RejectsTakenAndInvalidUsernames)
{
    registerUser("tuan");
    struct Case {
        const char* username;
        const char* errcode;
    };
    for (const Case& c : {Case{"tuan", "M_USER_IN_USE"}, Case{"bad name!", "M_INVALID_USERNAME"}}) {
        const HttpResult result = call("POST", "/_matrix/client/v3/register",
                                       {{"username", c.username}, {"password", "p"}, {"auth", {{"type", "m.login.dummy"}}}});
        EXPECT_EQ(result.status, 400) << c.username;
        EXPECT_EQ(result.errcode(), c.errcode) << c.username;
    }
}

TEST_F(AccountTest, TokensAreCheckedAndLogoutRevokesThem)
{
    EXPECT_EQ(call("GET", "/_matrix/client/v3/account/whoami").errcode(), "M_MISSING_TOKEN");
    const HttpResult unknown = call("GET", "/_matrix/client/v3/account/whoami", nullptr, "not-a-token");
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(unknown.errcode(), "M_UNKNOWN_TOKEN");

    const std::string token = registerUser("quang");
    ASSERT_EQ(call("POST", "/_matrix/client/v3/logout", Json::object(), token).status, 200);
    EXPECT_EQ(call("GET", "/_matrix/client/v3/account/whoami", nullptr, token).errcode(), "M_UNKNOWN_TOKEN");
}

TEST_F(AccountTest, DeletingADeviceNeedsThePasswordAgain)
{
    const std::string token = registerUser("vy", "vy-pass");
    const std::string deviceId = call("GET", "/_matrix/client/v3/account/whoami", nullptr, token).json()["device_id"];
    const QByteArray target = "/_matrix/client/v3/devices/" + path(deviceId);
    const HttpResult challenge = call("DELETE", target, Json::object(), token);
    ASSERT_EQ(challenge.status, 401);
    EXPECT_EQ(challenge.json()["flows"][0]["stages"][0], "m.login.password");

    const Json wrong = {{"auth", {{"type", "m.login.password"}, {"password", "nope"}, {"session", challenge.json()["session"]}}}};
    EXPECT_EQ(call("DELETE", target, wrong, token).status, 401);
    const Json right = {{"auth", {{"type", "m.login.password"}, {"password", "vy-pass"}, {"session", challenge.json()["session"]}}}};
    EXPECT_EQ(call("DELETE", target, right, token).status, 200);
    EXPECT_EQ(call("GET", "/_matrix/client/v3/account/whoami", nullptr, token).errcode(), "M_UNKNOWN_TOKEN");
}

class RegistrationTokenTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--registration-token", "letmein"}; }
};

TEST_F(RegistrationTokenTest, RegistrationNeedsTheConfiguredToken)
{
    const auto attempt = [this](const char* token) {
        return call("POST", "/_matrix/client/v3/register",
                    {{"username", "khanh"},
                     {"password", "p"},
                     {"auth", {{"type", "m.login.registration_token"}, {"token", token}}}});
    };
    const HttpResult refused = attempt("guess");
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.json()["flows"][0]["stages"][0], "m.login.registration_token");
    EXPECT_EQ(attempt("letmein").status, 200);
}

} // namespace
} // namespace tessaly::devserver::testing
