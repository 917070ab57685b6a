/*
 * Checks which way of changing a password is chosen, and which text goes with it, from what the
 * account and the server allow. The first tests call ChangePasswordPolicy::decide with plain
 * flags. The last one feeds server answers as JSON through readChangePasswordDemand and checks the
 * resulting mode, session and fallback address.
 */
#include "features/settings/logic/change_password_policy.h"

#include <gtest/gtest.h>

namespace tessaly::features::settings {
namespace {

// Expected in two situations: when the server forbids the change and when no usable stage is left.
const QString kUnsupported =
    QStringLiteral("Máy chủ này chưa hỗ trợ đổi mật khẩu từ ứng dụng. Vui lòng liên hệ Quản trị hệ thống.");

// The first three flags are passed to decide directly, while fallback and supported go into its
// options. The name only labels a failure.
struct DecideCase {
    const char* name;
    bool sso;
    bool password;
    bool email;
    bool fallback;
    bool supported;
    ChangePasswordMode mode;
};

TEST(ChangePasswordPolicy, DecidesInOrderOfPrecedence)
{
    using M = ChangePasswordMode;
    // Most rows also set flags that a lower rule would accept, which is what proves the order. In
    // the third row password, e-mail and fallback are all available, yet supported is false and
    // the result is unsupported.
    const DecideCase cases[] = {
        {"sso wins over everything", true, true, true, true, true, M::contactAdmin},
        {"sso wins over a forbidding server", true, false, false, false, false, M::contactAdmin},
        {"a forbidding server wins over a fallback", false, true, true, true, false, M::unsupported},
        {"a fallback wins over a password stage", false, true, true, true, true, M::browserFallback},
        {"a password stage wins over e-mail", false, true, true, false, true, M::reauthWithPassword},
        {"e-mail alone", false, false, true, false, true, M::verifyByEmail},
        {"nothing usable", false, false, false, false, true, M::unsupported},
    };
    for (const DecideCase& c : cases) {
        const ChangePasswordDecision decision = ChangePasswordPolicy::decide(
            c.sso, c.password, c.email, {.hasBrowserFallback = c.fallback, .serverSupportsPasswordChange = c.supported});
        EXPECT_EQ(decision.mode, c.mode) << c.name;
        EXPECT_FALSE(decision.message.isEmpty()) << c.name;
    }
}

TEST(ChangePasswordPolicy, DefaultsAllowTheChangeWithoutAFallback)
{
    // With the options left out, the change counts as supported and no fallback exists. Otherwise
    // this call would give unsupported or browserFallback.
    EXPECT_EQ(ChangePasswordPolicy::decide(false, true, false).mode, ChangePasswordMode::reauthWithPassword);
    EXPECT_EQ(ChangePasswordPolicy::decide(false, false, false).message, kUnsupported);
}

TEST(ChangePasswordPolicy, EachModeCarriesItsOwnExplanation)
{
    EXPECT_EQ(ChangePasswordPolicy::decide(true, false, false).message,
              QStringLiteral("Tài khoản của bạn đăng nhập bằng Orvex Account (SSO) nên không có mật khẩu riêng trong "
                             "Tessaly. Để đổi mật khẩu, vui lòng liên hệ Quản trị hệ thống."));
    // A password stage is available here, so only the server's refusal can lead to this text.
    EXPECT_EQ(ChangePasswordPolicy::decide(false, true, false, {.serverSupportsPasswordChange = false}).message,
              kUnsupported);
    // Neither password nor e-mail is offered: a fallback is enough by itself.
    EXPECT_EQ(ChangePasswordPolicy::decide(false, false, false, {.hasBrowserFallback = true}).message,
              QStringLiteral("Máy chủ yêu cầu hoàn tất xác thực trên trang bảo mật của máy chủ trước khi đổi mật khẩu."));
    EXPECT_EQ(ChangePasswordPolicy::decide(false, true, false).message,
              QStringLiteral("Nhập mật khẩu hiện tại để xác nhận, sau đó đặt mật khẩu mới."));
    EXPECT_EQ(ChangePasswordPolicy::decide(false, false, true).message,
              QStringLiteral("Máy chủ yêu cầu xác minh qua email. Kiểm tra hộp thư và mở liên kết xác nhận, sau đó "
                             "quay lại để đặt mật khẩu mới."));
}

TEST(ChangePasswordPolicy, ModesHaveTheirTextForm)
{
    // The text form carries the type name and a dot in front of the value, so changing either part
    // breaks these expectations.
    const std::pair<ChangePasswordMode, const char*> cases[] = {
        {ChangePasswordMode::contactAdmin, "ChangePasswordMode.contactAdmin"},
        {ChangePasswordMode::browserFallback, "ChangePasswordMode.browserFallback"},
        {ChangePasswordMode::reauthWithPassword, "ChangePasswordMode.reauthWithPassword"},
        {ChangePasswordMode::verifyByEmail, "ChangePasswordMode.verifyByEmail"},
        {ChangePasswordMode::unsupported, "ChangePasswordMode.unsupported"},
    };
    for (const auto& [mode, text] : cases)
        EXPECT_EQ(toString(mode), QString::fromLatin1(text));
}

// An absent session or fallback is nullopt, which differs from an empty string in the comparisons.
struct DemandCase {
    const char* body;
    ChangePasswordMode mode;
    std::optional<QString> session;
    std::optional<QString> fallback;
};

TEST(ChangePasswordDemand, ReadsTheNextStepFromTheHomeserversAnswer)
{
    using M = ChangePasswordMode;
    // Has a path of its own, so the expected addresses also show that /base is kept in front of
    // the _matrix part.
    const QUrl homeserver(QStringLiteral("https://hs.example/base"));
    // The session decides between two e-mail rows: with S2 there is a fallback address that
    // carries it, without one the mode is verifyByEmail. A session alone is not enough, as the
    // terms stage with S4 stays unsupported. The password row gets no fallback address, and its
    // errcode does not get in the way.
    const DemandCase cases[] = {
        {R"({"session":"S1","flows":[{"stages":["m.login.password"]}],"errcode":"M_FORBIDDEN"})", M::reauthWithPassword,
         QStringLiteral("S1"), std::nullopt},
        {R"({"session":"S2","flows":[{"stages":["m.login.email.identity"]}]})", M::browserFallback, QStringLiteral("S2"),
         QStringLiteral("https://hs.example/base/_matrix/client/v3/auth/m.login.email.identity/fallback/web?session=S2")},
        {R"({"flows":[{"stages":["m.login.email.identity"]}]})", M::verifyByEmail, std::nullopt, std::nullopt},
        {R"({"session":"S3","flows":[{"stages":["m.login.sso"]}]})", M::browserFallback, QStringLiteral("S3"),
         QStringLiteral("https://hs.example/base/_matrix/client/v3/auth/m.login.sso/fallback/web?session=S3")},
        {R"({"session":"S4","flows":[{"stages":["m.login.terms"]}]})", M::unsupported, QStringLiteral("S4"),
         std::nullopt},
        {R"({"errcode":"M_UNKNOWN"})", M::unsupported, std::nullopt, std::nullopt},
    };
    for (const DemandCase& c : cases) {
        // parse throws on malformed JSON, so a typing error in a body ends the test instead of
        // passing as an empty answer.
        const ChangePasswordDemand demand = readChangePasswordDemand(homeserver, nlohmann::ordered_json::parse(c.body));
        EXPECT_EQ(demand.decision.mode, c.mode) << c.body;
        EXPECT_EQ(demand.session, c.session) << c.body;
        // Turns the optional address into optional text, so that a missing one compares equal to
        // nullopt and not to an empty string.
        const std::optional<QString> fallback =
            demand.action.fallbackUri ? std::optional(demand.action.fallbackUri->toString()) : std::nullopt;
        EXPECT_EQ(fallback, c.fallback) << c.body;
    }
}

} // namespace
} // namespace tessaly::features::settings
