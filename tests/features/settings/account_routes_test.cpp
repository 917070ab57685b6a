/*
 * Drives the devserver's password and deactivation routes over HTTP and watches what happens to
 * the account's sessions. Each test registers "lan" for one token and logs in again for a second,
 * then uses whoami() and login() to see which tokens and passwords still work. Two of the tests
 * first send a request without auth to obtain the 401 challenge and its session id, which the
 * later attempts carry.
 */
#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

// The user is fixed, so a test using this must have registered "lan".
Json passwordAuth(const std::string& password, const std::string& session)
{
    return {{"type", "m.login.password"},
            {"identifier", {{"type", "m.id.user"}, {"user", "@lan:localhost"}}},
            {"password", password},
            {"session", session}};
}

class AccountRoutes : public DevserverTest {
protected:
    // Gives the new access token, or an empty string for any status but 200, so emptiness means a
    // refused login. Each success opens a further session.
    std::string login(const std::string& password)
    {
        const HttpResult result = call("POST", "/_matrix/client/v3/login",
                                       {{"type", "m.login.password"}, {"user", "lan"}, {"password", password}});
        return result.status == 200 ? result.json().value("access_token", "") : std::string();
    }
    // Probes a token: 200 while it is valid, 401 once it has been signed out.
    int whoami(const std::string& token)
    {
        return call("GET", "/_matrix/client/v3/account/whoami", nullptr, token).status;
    }
};

TEST_F(AccountRoutes, ThePasswordChangesOnlyWithTheCurrentPassword)
{
    const std::string token = registerUser("lan", "old-pass");
    const std::string other = login("old-pass");
    const HttpResult challenge = call("POST", "/_matrix/client/v3/account/password",
                                      {{"new_password", "new-pass"}, {"logout_devices", false}}, token);
    ASSERT_EQ(challenge.status, 401);
    const std::string session = challenge.json().value("session", "");
    ASSERT_FALSE(session.empty());
    EXPECT_EQ(challenge.json()["flows"][0]["stages"][0], "m.login.password");

    const HttpResult wrong = call("POST", "/_matrix/client/v3/account/password",
                                  {{"auth", passwordAuth("nope", session)}, {"new_password", "new-pass"}}, token);
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.errcode(), "M_FORBIDDEN");
    // A wrong password does not end the exchange: the same session id comes back and the next
    // attempt succeeds with it.
    EXPECT_EQ(wrong.json().value("session", ""), session);

    const HttpResult changed = call(
        "POST", "/_matrix/client/v3/account/password",
        {{"auth", passwordAuth("old-pass", session)}, {"logout_devices", false}, {"new_password", "new-pass"}}, token);
    EXPECT_EQ(changed.status, 200);
    // Both passwords are tried, as a 200 alone would not show that the old one stopped working.
    EXPECT_TRUE(login("old-pass").empty());
    EXPECT_FALSE(login("new-pass").empty());
    EXPECT_EQ(whoami(other), 200) << "logout_devices false keeps the other sessions";
}

TEST_F(AccountRoutes, AChangeSignsTheOtherSessionsOutUnlessAskedNotTo)
{
    const std::string token = registerUser("lan", "old-pass");
    const std::string other = login("old-pass");
    // No challenge comes first: the session "s" is made up, and the right password is enough.
    // logout_devices is left out, so its default of signing out applies.
    const HttpResult changed = call("POST", "/_matrix/client/v3/account/password",
                                    {{"auth", passwordAuth("old-pass", "s")}, {"new_password", "new-pass"}}, token);
    EXPECT_EQ(changed.status, 200);
    // The token that made the change survives; only the other session ends.
    EXPECT_EQ(whoami(token), 200);
    EXPECT_EQ(whoami(other), 401);
}

TEST_F(AccountRoutes, ADeactivatedAccountCanNeitherSignInNorUseItsTokens)
{
    const std::string token = registerUser("lan", "old-pass");
    const std::string other = login("old-pass");
    const HttpResult challenge = call("POST", "/_matrix/client/v3/account/deactivate", {{"erase", true}}, token);
    ASSERT_EQ(challenge.status, 401);
    const std::string session = challenge.json().value("session", "");
    const HttpResult wrong = call("POST", "/_matrix/client/v3/account/deactivate",
                                  {{"auth", passwordAuth("nope", session)}, {"erase", true}}, token);
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(whoami(token), 200) << "a refused deactivation changes nothing";

    const HttpResult done = call("POST", "/_matrix/client/v3/account/deactivate",
                                 {{"auth", passwordAuth("old-pass", session)}, {"erase", true}}, token);
    EXPECT_EQ(done.status, 200);
    // Unlike a password change, deactivation also ends the session that asked for it.
    EXPECT_EQ(whoami(token), 401);
    EXPECT_EQ(whoami(other), 401);
    EXPECT_TRUE(login("old-pass").empty());
}

} // namespace
} // namespace tessaly::devserver::testing
