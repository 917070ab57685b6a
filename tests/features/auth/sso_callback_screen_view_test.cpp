/*
 * Drives the callback screen through real routes, from a token in the link or the paste form to
 * the account question and the page that follows. Tokens come from a devserver's SSO redirect, and
 * the session core must have opened the flow that a token belongs to. A valid token alone does not
 * sign in: answerAccount() has to confirm the account first. The refusal tests check that the user
 * stays signed out and sees the matching error.
 */
#include "core/matrix/matrix_service.h"
#include "core/providers/web_frame_providers.h"
#include "features/auth/logic/sso_callback_controller.h"
#include "tests/features/auth/sso_view_fixture.h"
#include "tests/features/auth/sso_browser.h"
#include "tests/platform/matrix/devserver_process.h"

#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

// The callback screen as the router shows it, against a devserver whose
// demo accounts the SSO redirect signs in.
class SsoCallbackScreenViewTest : public SsoViewFixture {
protected:
    // The devserver is already running when this is called, since it is a member built with the
    // fixture; a failed start is reported here with its own error text.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        homeserver_ = server_.url().toString();
        SsoViewFixture::SetUp();
    }

    // A token the homeserver handed out for a flow this app started.
    QString pendingFlowToken()
    {
        // Asking for the redirect URL also opens the flow in the session core, which a later
        // callback is checked against. Nothing has to listen on the callback address, because the
        // redirect is read and not followed.
        const QString redirect =
            service().getSsoRedirectUrl(QStringLiteral("http://127.0.0.1:9/sso-callback"), homeserver_);
        return SsoBrowser::fetchLoginToken(QUrl(redirect));
    }

    static QString encoded(const QString& text) { return QString::fromUtf8(QUrl::toPercentEncoding(text)); }

    bool waitForError()
    {
        // The box is looked up on the current page, so the result is false when another page is
        // showing.
        auto* box = item<QQuickItem>(QStringLiteral("ssoCallbackError"));
        return box && waitUntil(box, &QQuickItem::visibleChanged, [box] { return box->isVisible(); });
    }

    // Waits for the question whose account the token signed in, checks that
    // it names the expected one and answers it.
    void answerAccount(const QString& expectedUserId, bool keep)
    {
        // A null name lets findChild match by type alone, which finds the page's controller
        // without an object name. The assertions here leave only this helper, so callers wrap it
        // in ASSERT_NO_FATAL_FAILURE to stop as well.
        auto* controller = item<features::auth::SsoCallbackController>(QString());
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(waitUntil(controller, &features::auth::SsoCallbackController::stateChanged,
                              [&] { return controller->account()->asking(); }));
        EXPECT_EQ(text(QStringLiteral("ssoConfirmUserId")), expectedUserId);
        EXPECT_EQ(text(QStringLiteral("ssoConfirmServer")), homeserver_);
        EXPECT_FALSE(shown(QStringLiteral("ssoCallbackProcessing")));
        EXPECT_FALSE(service().isLoggedIn()) << "nothing is kept before the user answered";
        press(keep ? QStringLiteral("ssoConfirmContinue") : QStringLiteral("ssoConfirmDecline"));
    }

    // Still alive during TearDown(), whose logout needs the server to answer.
    DevserverProcess server_{{QStringLiteral("--demo")}};
    QString homeserver_;
};

TEST_F(SsoCallbackScreenViewTest, ATokenFromTheLinkSignsInAndLandsOnAllChatsWithoutARoom)
{
    // A section and a room are selected beforehand, as if left over from earlier use, so the
    // checks at the end can tell that signing in replaced them.
    providers_.read(core::webActiveSectionProvider).set(core::WebNavSection::settings);
    providers_.read(core::webSelectedRoomProvider).set(QStringLiteral("!old:localhost"));
    const QString token = pendingFlowToken();
    ASSERT_FALSE(token.isEmpty());
    go(QStringLiteral("/sso-callback?loginToken=") + encoded(token) + QStringLiteral("&homeserverUrl=")
       + encoded(homeserver_));
    ASSERT_NO_FATAL_FAILURE(answerAccount(QStringLiteral("@an:localhost"), true));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
    EXPECT_TRUE(service().isLoggedIn());
    EXPECT_EQ(service().userId().value_or(QString()), QStringLiteral("@an:localhost"));
    EXPECT_EQ(providers_.read(core::webActiveSectionProvider).value(), core::WebNavSection::allChats);
    // The old room is gone; the home frame may since have picked one of the new account's rooms.
    EXPECT_NE(providers_.read(core::webSelectedRoomProvider).value(),
              std::optional<QString>(QStringLiteral("!old:localhost")));
}

TEST_F(SsoCallbackScreenViewTest, OnlyATokenValueSignsInAgainstTheDefaultHomeserver)
{
    const QString previous = core::MatrixService::defaultHomeserverUrl();
    // The link names no homeserver, so the default must be the devserver before the page opens.
    // The setting is static and shared by later tests, hence the previous value is put back.
    core::MatrixService::setDefaultHomeserverUrl(homeserver_);
    const QString token = pendingFlowToken();
    go(QStringLiteral("/sso-callback?token=") + encoded(token));
    ASSERT_NO_FATAL_FAILURE(answerAccount(QStringLiteral("@an:localhost"), true));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
    EXPECT_TRUE(service().isLoggedIn());
    core::MatrixService::setDefaultHomeserverUrl(previous);
}

TEST_F(SsoCallbackScreenViewTest, WithoutATokenThePasteFormSignsInWithTheTrimmedField)
{
    const QString token = pendingFlowToken();
    go(QStringLiteral("/sso-callback?homeserverUrl=") + encoded(homeserver_));
    auto* controller = item<features::auth::SsoCallbackController>(QString());
    ASSERT_NE(controller, nullptr);
    // The link's homeserver reaches the controller when the screen begins, so the texts that show
    // it are read only after that.
    ASSERT_TRUE(waitUntil(controller, &features::auth::SsoCallbackController::stateChanged,
                          [&] { return controller->activeHomeserver() == homeserver_; }));
    settleNavigator();
    EXPECT_EQ(text(QStringLiteral("ssoCallbackTitle")), QStringLiteral("Orvex SSO Authentication"));
    EXPECT_EQ(text(QStringLiteral("ssoCallbackServer")),
              QStringLiteral("Xác thực tài khoản qua máy chủ Matrix (") + homeserver_ + QStringLiteral(")"));
    EXPECT_EQ(text(QStringLiteral("ssoCallbackPrompt")),
              QStringLiteral("Vui lòng nhập Login Token được cấp từ hệ thống SSO:"));
    EXPECT_EQ(text(QStringLiteral("ssoCallbackFieldLabel")), QStringLiteral("Matrix Login Token"));
    EXPECT_EQ(item(QStringLiteral("ssoCallbackToken"))->property("placeholderText").toString(),
              QStringLiteral("Nhập token từ SSO redirect..."));
    EXPECT_EQ(text(QStringLiteral("ssoCallbackSubmit")), QStringLiteral("Đăng nhập"));
    EXPECT_EQ(text(QStringLiteral("ssoCallbackBack")), QStringLiteral("Quay lại trang Đăng nhập"));

    // A blank field does nothing.
    type(QStringLiteral("ssoCallbackToken"), QStringLiteral("   "));
    press(QStringLiteral("ssoCallbackSubmit"));
    EXPECT_FALSE(shown(QStringLiteral("ssoCallbackProcessing")));
    EXPECT_FALSE(shown(QStringLiteral("ssoCallbackError")));
    EXPECT_FALSE(service().isLoggedIn());

    // type() clears the field first, so it holds exactly the token with two spaces before it and
    // one after; the sign-in works only if these are removed.
    type(QStringLiteral("ssoCallbackToken"), QStringLiteral("  ") + token + QStringLiteral(" "));
    press(QStringLiteral("ssoCallbackSubmit"));
    ASSERT_NO_FATAL_FAILURE(answerAccount(QStringLiteral("@an:localhost"), true));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
    EXPECT_TRUE(service().isLoggedIn());
}

TEST_F(SsoCallbackScreenViewTest, ATokenForAServerThisAppDidNotOpenIsRefusedAndThePasteFormStays)
{
    // The token is dropped on purpose: the call is there to open a flow for the devserver, so that
    // other.example is a mismatch.
    pendingFlowToken();
    go(QStringLiteral("/sso-callback?loginToken=slt_x&homeserverUrl=https://other.example"));
    ASSERT_TRUE(waitForError());
    EXPECT_TRUE(text(QStringLiteral("ssoCallbackErrorText"))
                    .contains(QStringLiteral("Phiên đăng nhập một lần không khớp với máy chủ đã mở: https://other.example")))
        << text(QStringLiteral("ssoCallbackErrorText")).toStdString();
    EXPECT_FALSE(service().isLoggedIn());
    // After an error the form stays usable but changes its wording, and the prompt is hidden.
    EXPECT_EQ(text(QStringLiteral("ssoCallbackFieldLabel")), QStringLiteral("Hoặc dán Matrix Login Token"));
    EXPECT_EQ(text(QStringLiteral("ssoCallbackSubmit")), QStringLiteral("Tiếp tục với Token này"));
    EXPECT_FALSE(shown(QStringLiteral("ssoCallbackPrompt")));
    settleNavigator();
    press(QStringLiteral("ssoCallbackBack"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/login")));
}

TEST_F(SsoCallbackScreenViewTest, AfterARefusedTokenAnotherPastedTokenSignsIn)
{
    // This token is fetched before the refused one is tried. Its later success shows that a
    // refusal leaves the opened flow in place for another attempt.
    const QString token = pendingFlowToken();
    go(QStringLiteral("/sso-callback?loginToken=slt_expired&homeserverUrl=") + encoded(homeserver_));
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(text(QStringLiteral("ssoCallbackErrorText")), QStringLiteral("Invalid or expired login token."));
    EXPECT_FALSE(service().isLoggedIn());

    settleNavigator();
    type(QStringLiteral("ssoCallbackToken"), token);
    press(QStringLiteral("ssoCallbackSubmit"));
    ASSERT_NO_FATAL_FAILURE(answerAccount(QStringLiteral("@an:localhost"), true));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/")));
    EXPECT_TRUE(service().isLoggedIn());
}

TEST_F(SsoCallbackScreenViewTest, ALinkWithAnotherAccountsTokenIsNotKeptWhenTheUserDeclines)
{
    const QString redirect =
        service().getSsoRedirectUrl(QStringLiteral("http://127.0.0.1:9/sso-callback"), homeserver_);
    // The redirect URL already has a query, so the extra parameter is appended with an ampersand;
    // it makes the devserver sign in binh instead of an.
    const QString foreign = SsoBrowser::fetchLoginToken(QUrl(redirect + QStringLiteral("&user=binh")));
    ASSERT_FALSE(foreign.isEmpty());
    go(QStringLiteral("/login/sso-callback?loginToken=") + encoded(foreign) + QStringLiteral("&homeserverUrl=")
       + encoded(homeserver_));
    // The token fits the opened flow and server, so the question about the account is all that
    // keeps binh from being signed in.
    ASSERT_NO_FATAL_FAILURE(answerAccount(QStringLiteral("@binh:localhost"), false));
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(text(QStringLiteral("ssoCallbackErrorText")), QStringLiteral("Đăng nhập SSO đã bị hủy."));
    EXPECT_FALSE(service().isLoggedIn());
    EXPECT_NE(location(), QStringLiteral("/"));
}

TEST_F(SsoCallbackScreenViewTest, APlainHttpServerElsewhereGetsNoToken)
{
    // No flow is opened here, yet the expected message is the one about https: the address itself
    // is turned down before any mismatch is reported.
    go(QStringLiteral("/sso-callback?loginToken=slt_x&homeserverUrl=http://evil.example"));
    ASSERT_TRUE(waitForError());
    EXPECT_EQ(text(QStringLiteral("ssoCallbackErrorText")),
              QStringLiteral("Lỗi xác thực SSO (http://evil.example): Máy chủ phải dùng https."));
    EXPECT_FALSE(service().isLoggedIn());
}

} // namespace
} // namespace tessaly::testing
