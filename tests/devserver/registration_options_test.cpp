/*
 * Checks how the development server's command-line switches change the answers of the registration
 * endpoint. A fixture chooses a switch by overriding extraArguments(), and its tests then send
 * requests with call() and read the status and the JSON body. Where registration is open, a test
 * starts with an empty body, expects a 401 that lists the flows, and then may go on to complete or
 * miss a stage. The first test adds no switch and so pins down the default flow.
 */
#include "tests/devserver/devserver_fixture.h"

namespace tessaly::devserver::testing {
namespace {

const QByteArray kRegister = "/_matrix/client/v3/register";

TEST_F(DevserverTest, AnEmptyRegistrationRequestLearnsTheFlows)
{
    const HttpResult probe = call("POST", kRegister, Json::object());
    // A 401 is the normal start of the exchange here, not a failure. The assertion is fatal
    // because the next lines read fields that another answer need not have.
    ASSERT_EQ(probe.status, 401);
    EXPECT_EQ(probe.json()["flows"], Json::parse(R"([{"stages":["m.login.dummy"]}])"));
    EXPECT_FALSE(probe.json().value("session", "").empty());
}

class PasswordStageTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--registration-stage", "m.login.password"}; }

    // The account to create stays thu with thu-pass, and only the auth part varies. So ("an",
    // "thu-pass") isolates a wrong name and ("thu", "other-pass") a wrong repeat of the password.
    HttpResult attempt(const std::string& named, const std::string& typedAgain)
    {
        return call("POST", kRegister,
                    {{"username", "thu"},
                     {"password", "thu-pass"},
                     {"auth",
                      {{"type", "m.login.password"},
                       {"identifier", {{"type", "m.id.user"}, {"user", named}}},
                       {"password", typedAgain}}}});
    }
};

TEST_F(PasswordStageTest, RegistrationNeedsTheNewUsersNameAndTheSamePassword)
{
    const HttpResult probe = call("POST", kRegister, Json::object());
    ASSERT_EQ(probe.status, 401);
    EXPECT_EQ(probe.json()["flows"][0]["stages"], Json::parse(R"(["m.login.password"])"));
    // A dummy answer is not the stage asked for.
    EXPECT_EQ(call("POST", kRegister, {{"username", "thu"}, {"password", "thu-pass"}, {"auth", {{"type", "m.login.dummy"}}}})
                  .status,
              401);
    const HttpResult otherUser = attempt("an", "thu-pass");
    EXPECT_EQ(otherUser.status, 401);
    EXPECT_EQ(otherUser.errcode(), "M_FORBIDDEN");
    EXPECT_EQ(attempt("thu", "other-pass").errcode(), "M_FORBIDDEN");

    // The full id @thu:localhost has to match the bare username thu. The refused attempts above
    // must also have left that name free.
    const HttpResult done = attempt("@thu:localhost", "thu-pass");
    ASSERT_EQ(done.status, 200);
    EXPECT_EQ(done.json()["user_id"], "@thu:localhost");
    const HttpResult login = call("POST", "/_matrix/client/v3/login",
                                  {{"type", "m.login.password"}, {"user", "thu"}, {"password", "thu-pass"}});
    EXPECT_EQ(login.status, 200);
}

class EmailFlowTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--registration-email-flow"}; }
};

TEST_F(EmailFlowTest, RegistrationOffersAnEmailFlowSecondAndFinishesOnlyTheOther)
{
    const HttpResult probe = call("POST", kRegister, Json::object());
    ASSERT_EQ(probe.status, 401);
    // Comparing whole arrays fixes the order as well: the dummy flow stays first.
    EXPECT_EQ(probe.json()["flows"],
              Json::parse(R"([{"stages":["m.login.dummy"]},{"stages":["m.login.email.identity"]}])"));
    // Both later requests carry this session, so the refused email stage must not spoil it for the
    // dummy stage after it.
    const std::string session = probe.json()["session"];
    const HttpResult email = call("POST", kRegister,
                                  {{"username", "thu"},
                                   {"password", "thu-pass"},
                                   {"auth", {{"type", "m.login.email.identity"}, {"session", session}}}});
    EXPECT_EQ(email.status, 401);
    EXPECT_EQ(email.json()["flows"].size(), 2u);
    const HttpResult done = call("POST", kRegister,
                                 {{"username", "thu"},
                                  {"password", "thu-pass"},
                                  {"auth", {{"type", "m.login.dummy"}, {"session", session}}}});
    EXPECT_EQ(done.status, 200);
}

class DisabledRegistrationTest : public DevserverTest {
protected:
    QStringList extraArguments() const override { return {"--registration-disabled"}; }
};

TEST_F(DisabledRegistrationTest, EveryRegistrationIsRefused)
{
    // The second body would complete the dummy flow, so its 403 shows that the switch outranks a
    // full request. The empty body must get 403 too, not the usual 401 with flows.
    for (const Json& body : {Json::object(), Json{{"username", "thu"}, {"password", "p"}, {"auth", {{"type", "m.login.dummy"}}}}}) {
        const HttpResult refused = call("POST", kRegister, body);
        EXPECT_EQ(refused.status, 403);
        EXPECT_EQ(refused.errcode(), "M_FORBIDDEN");
        EXPECT_EQ(refused.json()["error"], "Registration has been disabled");
    }
}

} // namespace
} // namespace tessaly::devserver::testing
