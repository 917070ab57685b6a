/*
 * Tests the pure logic behind the registration and sign-in screens, with no page or server
 * involved. Probe results become a decision, the offered flows become an optional hint, and typed
 * text becomes a homeserver address or a route. Most tests walk a table of inputs and expected
 * results, and the failing row is named in the message. The two address functions differ on
 * purpose in how they choose a scheme, so their tables must not be merged.
 */
#include "features/auth/logic/homeserver_address.h"
#include "features/auth/logic/registration_flow_policy.h"
#include "features/auth/logic/registration_uia_hint.h"

#include <gtest/gtest.h>

namespace tessaly::features::auth {
namespace {

using Json = nlohmann::ordered_json;
using core::HomeserverCapabilities;

// Fills just the fields that the decision reads and leaves the rest at their defaults. For
// supported, true means allowed, false refused, and no value means that the probe gave no clear
// answer.
HomeserverCapabilities capabilities(std::optional<bool> supported, std::optional<QString> error = std::nullopt,
                                    std::optional<std::chrono::milliseconds> retry = std::nullopt)
{
    HomeserverCapabilities result;
    result.registrationEnabled = supported;
    result.registrationError = std::move(error);
    result.retryAfter = retry;
    return result;
}

// The known answer comes first: false gives disabled, with the server's text or a default
// sentence, and true gives the form. Without an answer the mode is unavailable, and the retry time
// just picks the message. In the last row 0ms still selects the "wait" text, because the presence
// of the value counts, not its size.
TEST(RegistrationFlowPolicyTest, DecidesFromTheRegistrationFieldsInOrder)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* name;
        HomeserverCapabilities capabilities;
        RegistrationMode mode;
        QString message;
    };
    const std::vector<Case> cases{
        {"refused with text", capabilities(false, QStringLiteral("Registration has been disabled")),
         RegistrationMode::disabled, QStringLiteral("Registration has been disabled")},
        {"refused without text", capabilities(false), RegistrationMode::disabled,
         QStringLiteral("Máy chủ này không cho phép tự đăng ký tài khoản.")},
        // A retry time does not matter once the answer is known.
        {"allowed", capabilities(true, std::nullopt, 5s), RegistrationMode::matrixForm, QString()},
        {"unknown", capabilities(std::nullopt), RegistrationMode::unavailable,
         QStringLiteral("Không thể xác nhận máy chủ có cho phép đăng ký hay không. Vui lòng thử lại.")},
        {"rate limited", capabilities(std::nullopt, std::nullopt, 0ms), RegistrationMode::unavailable,
         QStringLiteral("Máy chủ yêu cầu chờ trước khi thử đăng ký lại.")},
    };
    for (const Case& c : cases) {
        const RegistrationDecision decision = RegistrationFlowPolicy::decide(c.capabilities);
        EXPECT_EQ(decision.mode, c.mode) << c.name;
        EXPECT_EQ(decision.message, c.message) << c.name;
    }
    // Compares the whole decision, not just mode and message, with the one from the factory
    // function.
    EXPECT_EQ(RegistrationFlowPolicy::decide(capabilities(true)), RegistrationDecision::matrixForm());
}

// Flows alone don't open the form. Even with a dummy flow listed, the missing answer in
// registrationEnabled keeps the mode at unavailable.
TEST(RegistrationFlowPolicyTest, OnlyTheRegistrationFieldsCount)
{
    HomeserverCapabilities other = capabilities(std::nullopt);
    other.passwordLoginSupported = true;
    other.changePasswordEnabled = false;
    other.registrationFlows = {Json::parse(R"({"stages":["m.login.dummy"]})")};
    EXPECT_EQ(RegistrationFlowPolicy::decide(other).mode, RegistrationMode::unavailable);
}

TEST(RegistrationFlowPolicyTest, ModesHaveTheirTextForm)
{
    // The text form includes the type name before the dot, so renaming a mode changes these
    // strings.
    EXPECT_EQ(toString(RegistrationMode::disabled), QStringLiteral("RegistrationMode.disabled"));
    EXPECT_EQ(toString(RegistrationMode::matrixForm), QStringLiteral("RegistrationMode.matrixForm"));
    EXPECT_EQ(toString(RegistrationMode::unavailable), QStringLiteral("RegistrationMode.unavailable"));
}

// Email ranks before token and token before terms, whatever the order of the flows. The fourth row
// lists terms first and a token second and still yields the token hint. A flow with a password
// stage gives no hint, even though it also has an email stage.
TEST(RegistrationUiaHintTest, NamesTheExtraStepTheFlowsWillAskFor)
{
    const QString email = QStringLiteral("Máy chủ sẽ yêu cầu xác minh email để hoàn tất đăng ký.");
    const QString token = QStringLiteral("Máy chủ yêu cầu mã đăng ký do quản trị viên cấp.");
    const QString terms = QStringLiteral("Máy chủ sẽ yêu cầu bạn chấp nhận điều khoản khi đăng ký.");
    struct Case {
        const char* flows;
        // No value means that there is nothing to announce, which is different from an empty text.
        std::optional<QString> hint;
    };
    const std::vector<Case> cases{
        {R"([{"stages":["m.login.recaptcha","m.login.terms","m.login.email.identity"]},{"stages":["m.login.dummy"]}])",
         email},
        {R"([{"stages":["m.login.registration_token"]}])", token},
        {R"([{"stages":["m.login.terms"]}])", terms},
        {R"([{"stages":["m.login.terms"]},{"stages":["m.login.registration_token"]}])", token},
        {R"([{"stages":["m.login.recaptcha"]}])", std::nullopt},
        {R"([{"stages":["m.login.dummy"]}])", std::nullopt},
        // The typed password answers the password stage: nothing extra.
        {R"([{"stages":["m.login.password","m.login.email.identity"]}])", std::nullopt},
        {R"([])", std::nullopt},
    };
    const QUrl homeserver(QStringLiteral("https://example.org"));
    for (const Case& c : cases) {
        const Json flows = Json::parse(c.flows);
        // The function takes a vector of flows, so the parsed array is copied into one; "[]" gives
        // an empty vector and no hint.
        const std::vector<Json> list(flows.begin(), flows.end());
        EXPECT_EQ(registrationUiaHint(homeserver, list), c.hint) << c.flows;
    }
}

TEST(HomeserverAddressTest, RegistrationAddressGetsHttpsOnlyWhenNoSchemeIsTyped)
{
    struct Case {
        const char* text;
        std::optional<QString> url;
        QString host;
    };
    const std::vector<Case> cases{
        {"example.org", QStringLiteral("https://example.org"), QStringLiteral("example.org")},
        {"  http://localhost:8008  ", QStringLiteral("http://localhost:8008"), QStringLiteral("localhost")},
        {"matrix.example.org:8448/base/", QStringLiteral("https://matrix.example.org:8448/base/"),
         QStringLiteral("matrix.example.org")},
        {"https://", QStringLiteral("https://"), QString()},
        {"   ", std::nullopt, QString()},
        {"", std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        const auto url = registrationHomeserverUri(QString::fromUtf8(c.text));
        // Must be an ASSERT: the lines below dereference both optionals, and a mismatch would read
        // one without a value.
        ASSERT_EQ(url.has_value(), c.url.has_value()) << c.text;
        if (!url)
            continue;
        EXPECT_EQ(url->toString(), *c.url) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
    }
}

TEST(HomeserverAddressTest, SignInAddressUsesPlainHttpForThisMachineOnly)
{
    struct Case {
        const char* text;
        const char* address;
    };
    const std::vector<Case> cases{
        {"localhost", "http://localhost"},
        {"localhost:8008", "http://localhost:8008"},
        {"127.0.0.1:8008", "http://127.0.0.1:8008"},
        {"matrix.example.org", "https://matrix.example.org"},
        {" http://matrix.example.org ", "http://matrix.example.org"},
        {"https://matrix.example.org", "https://matrix.example.org"},
        // Hosts that only look local keep the password off plain http.
        {"localhost.evil.example", "https://localhost.evil.example"},
        {"127.attacker.net", "https://127.attacker.net"},
        {"10.0.2.2:8008", "https://10.0.2.2:8008"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signInHomeserver(QString::fromUtf8(c.text)), QString::fromUtf8(c.address)) << c.text;
}

// Colons, slashes and the address's own "?", "=" and "&" are encoded. Left bare, the "&y" of the
// second address would end the homeserver value and start a new parameter of the route.
TEST(HomeserverAddressTest, RegisterLocationCarriesTheEncodedHomeserver)
{
    EXPECT_EQ(registerLocation(QUrl(QStringLiteral("https://example.org"))),
              QStringLiteral("/register?homeserver=https%3A%2F%2Fexample.org"));
    EXPECT_EQ(registerLocation(QUrl(QStringLiteral("http://127.0.0.1:8008/hs?x=1&y"))),
              QStringLiteral("/register?homeserver=http%3A%2F%2F127.0.0.1%3A8008%2Fhs%3Fx%3D1%26y"));
}

} // namespace
} // namespace tessaly::features::auth
