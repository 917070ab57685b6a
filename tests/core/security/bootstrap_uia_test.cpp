/*
 * Checks how one user-interactive authentication request is answered or cancelled during
 * bootstrap. A table pairs the offered flows, the stages already tried and the credentials with
 * either the exact answer or the exact error text. Each row builds a fresh request and fresh sets
 * of tried requests, so rows do not affect each other. A separate test covers a request that was
 * answered before the handler saw it.
 */
#include "core/security/bootstrap_uia.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::matrix::UiaRequest;
using platform::matrix::UiaState;
using Json = nlohmann::ordered_json;

constexpr const char* kUser = "@an:localhost";

struct StageCase {
    const char* name;
    std::vector<std::vector<std::string>> flows;
    // These two flags put the row's own request into the matching set before the call, as if the
    // handler had already answered it once with that stage.
    bool dummyTriedBefore;
    bool passwordTriedBefore;
    QString userId;
    // Absent and empty are separate inputs with the same outcome: both end in
    // UIA_PASSWORD_REQUIRED once no dummy answer is left to give.
    std::optional<QString> password;
    // Exactly one of them is expected.
    std::optional<Json> answer;
    // Must be set in a row without an answer, because the test dereferences it there unchecked.
    std::optional<std::string> cancelError;
};

std::shared_ptr<UiaRequest> requestFor(std::vector<std::vector<std::string>> flows)
{
    UiaState state;
    state.flows = std::move(flows);
    // The expected answers carry this same value, which shows that the handler copies the session
    // from the request's state.
    state.session = "s1";
    return std::make_shared<UiaRequest>(std::move(state));
}

const Json kDummy{{"type", "m.login.dummy"}, {"session", "s1"}};
const Json kPassword{{"type", "m.login.password"},
                     {"identifier", {{"type", "m.id.user"}, {"user", kUser}}},
                     {"password", "pw"},
                     {"session", "s1"}};
// Two flows of one stage each are alternatives, so completing either is enough. One flow listing
// both stages would require both.
const std::vector<std::vector<std::string>> kDummyOrPassword{{"m.login.dummy"}, {"m.login.password"}};
const std::vector<std::vector<std::string>> kPasswordOnly{{"m.login.password"}};

// The rows copy the constants above while this table is initialised, so it has to stay below them:
// within one source file such objects are initialised in order of definition. The error texts list
// the stages of every offered flow, in the order offered.
const StageCase kStageCases[] = {
    {"dummy first though a password is given", kDummyOrPassword, false, false, kUser, "pw", kDummy, std::nullopt},
    {"the password once the dummy stage was tried", kDummyOrPassword, true, false, kUser, "pw", kPassword,
     std::nullopt},
    {"a password asked for again was rejected", kPasswordOnly, false, true, kUser, "pw", std::nullopt,
     "UIA_INVALID_PASSWORD: Mật khẩu tài khoản không đúng (M_FORBIDDEN)"},
    {"no password", kPasswordOnly, false, false, kUser, std::nullopt, std::nullopt,
     "UIA_PASSWORD_REQUIRED: stages={m.login.password}"},
    {"an empty password", kDummyOrPassword, true, false, kUser, "", std::nullopt,
     "UIA_PASSWORD_REQUIRED: stages={m.login.dummy, m.login.password}"},
    {"no user id", kPasswordOnly, false, false, "", "pw", std::nullopt,
     "UIA_PASSWORD_REQUIRED: stages={m.login.password}"},
    {"single sign-on", {{"m.login.sso"}}, false, false, kUser, "pw", std::nullopt,
     "UIA_SSO_REQUIRED: stages={m.login.sso}"},
    {"the unstable single sign-on stage", {{"org.matrix.login.sso"}}, false, false, kUser, "pw", std::nullopt,
     "UIA_SSO_REQUIRED: stages={org.matrix.login.sso}"},
    {"a dummy stage the server asks for again", {{"m.login.dummy"}}, true, false, kUser, "pw", std::nullopt,
     "UIA_UNSUPPORTED_STAGE: stages={m.login.dummy}"},
    {"stages we cannot answer", {{"m.login.email.identity"}, {"m.login.recaptcha"}}, false, false, kUser, "pw",
     std::nullopt, "UIA_UNSUPPORTED_STAGE: stages={m.login.email.identity, m.login.recaptcha}"},
};

TEST(BootstrapUiaTest, EachOfferOfStagesGetsItsAnswerOrItsError)
{
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(c.name);
        const auto request = requestFor(c.flows);
        BootstrapUia::Tried dummyTried;
        BootstrapUia::Tried passwordTried;
        if (c.dummyTriedBefore)
            dummyTried.insert(request);
        if (c.passwordTriedBefore)
            passwordTried.insert(request);

        BootstrapUia::handleBootstrapUiaEvent(dummyTried, passwordTried, request, c.userId, c.password);

        if (c.answer) {
            EXPECT_EQ(request->status(), UiaRequest::Status::processing);
            EXPECT_EQ(request->auth(), *c.answer);
            // The answer's type decides which set must now hold the request. That entry is what
            // lets a repeated request be recognised as a rejection: in the table, the password row
            // with passwordTriedBefore set is cancelled with UIA_INVALID_PASSWORD.
            const bool dummy = c.answer->at("type") == "m.login.dummy";
            EXPECT_TRUE((dummy ? dummyTried : passwordTried).contains(request)) << "the answer is remembered";
        } else {
            EXPECT_EQ(request->status(), UiaRequest::Status::cancelled);
            EXPECT_EQ(request->cancelError(), *c.cancelError);
        }
    }
}

TEST(BootstrapUiaTest, ARequestThatNoLongerWaitsIsLeftAlone)
{
    const auto request = requestFor(kPasswordOnly);
    // Completing the request here moves it to processing, with a password unlike the one passed
    // below, so an overwritten answer would show.
    ASSERT_TRUE(request->complete(Json{{"type", "m.login.password"}, {"password", "other"}}));
    const Json answered = request->auth();
    BootstrapUia::Tried dummyTried;
    BootstrapUia::Tried passwordTried;

    BootstrapUia::handleBootstrapUiaEvent(dummyTried, passwordTried, request, kUser, QStringLiteral("pw"));

    EXPECT_EQ(request->status(), UiaRequest::Status::processing);
    EXPECT_EQ(request->auth(), answered);
    // The request must not be recorded as tried either, since the handler did not supply its
    // password.
    EXPECT_TRUE(passwordTried.empty());
}

} // namespace
} // namespace tessaly::core
