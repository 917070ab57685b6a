/*
 * Exercises the login page in a window, from typed text and presses to the visible labels, snack
 * bars and route, and tests the controller behind it directly where signals or odd inputs matter.
 * Each test starts on the opened login page with a signed-out session; some then set the shared
 * auth or service state by hand in place of a server's answer. The validation table uses the
 * page's own controller, whereas the last group builds a separate one and watches its navigation
 * signals. Service states changed along the way are set back to signed-out once the steps that
 * need them are done.
 */
#include "core/l10n/locale_provider.h"
#include "core/matrix/matrix_auth_notifier.h"
#include "core/providers/web_frame_providers.h"
#include "tests/features/auth/login_view_fixture.h"
#include "tests/features/auth/well_known_server.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using core::MatrixAuthState;
using features::auth::LoginController;

// The base set-up comes first because it puts the organisation's settings in place; only then is
// the login page opened, so that the tests can look up its items at once.
class LoginScreenViewTest : public LoginViewFixture {
protected:
    void SetUp() override
    {
        LoginViewFixture::SetUp();
        openLogin();
    }

    core::MatrixAuthNotifier& auth() { return providers_.read(core::matrixAuthProvider); }

    // The single sign-on page shown over the screen, or null.
    QObject* ssoScreen() const
    {
        // The overlay holds its content in an "item" property. With no sign-on page open the
        // result is null, which is what the cancel test checks for.
        auto* overlay = item(QStringLiteral("ssoOverlay"));
        auto* shownItem = overlay ? overlay->property("item").value<QObject*>() : nullptr;
        return shownItem ? shownItem->findChild<QObject*>(QStringLiteral("desktopSsoScreen")) : nullptr;
    }
};

TEST_F(LoginScreenViewTest, TheTabsSwitchTitleSubtitleButtonAndLinksAndKeepTheFields)
{
    EXPECT_EQ(text(QStringLiteral("loginTitle")), QStringLiteral("Đăng nhập"));
    EXPECT_EQ(text(QStringLiteral("loginGreeting")), QStringLiteral("Xin chào!"));
    EXPECT_EQ(text(QStringLiteral("loginSubtitle")),
              QStringLiteral("Đăng nhập để kết nối đồng nghiệp, điều phối logistics và trải nghiệm Tessaly@Orvex."));
    EXPECT_EQ(text(QStringLiteral("loginButtonLabel")), QStringLiteral("Đăng nhập"));
    EXPECT_TRUE(shown(QStringLiteral("forgotPasswordLink")));
    EXPECT_FALSE(shown(QStringLiteral("termsNotice")));
    EXPECT_EQ(item(QStringLiteral("userNameFieldInput"))->property("placeholderText").toString(),
              QStringLiteral("Tên đăng nhập hoặc @user:server"));
    type(QStringLiteral("userNameFieldInput"), QStringLiteral("an"));

    press(QStringLiteral("registerTab"));
    EXPECT_EQ(text(QStringLiteral("loginTitle")), QStringLiteral("Đăng ký"));
    EXPECT_EQ(text(QStringLiteral("loginSubtitle")),
              QStringLiteral("Tạo tài khoản để tham gia hệ thống Siêu liên lạc Doanh nghiệp Orvex."));
    EXPECT_EQ(text(QStringLiteral("loginButtonLabel")), QStringLiteral("Đăng ký"));
    EXPECT_FALSE(shown(QStringLiteral("forgotPasswordLink")));
    ASSERT_TRUE(shown(QStringLiteral("termsNotice")));
    EXPECT_TRUE(text(QStringLiteral("termsNotice")).contains(QStringLiteral("Bằng việc đăng ký, bạn đồng ý với ")));
    EXPECT_TRUE(text(QStringLiteral("termsNotice")).contains(QStringLiteral(">Điều khoản sử dụng</a> và <a")));
    EXPECT_EQ(text(QStringLiteral("userNameFieldInput")), QStringLiteral("an"));

    press(QStringLiteral("loginTab"));
    EXPECT_EQ(text(QStringLiteral("loginTitle")), QStringLiteral("Đăng nhập"));
    EXPECT_EQ(text(QStringLiteral("userNameFieldInput")), QStringLiteral("an"));
}

TEST_F(LoginScreenViewTest, AnIncompleteFormShowsItsMessagesOnlyOnSubmitAndSendsNothing)
{
    type(QStringLiteral("userNameFieldInput"), QString());
    EXPECT_FALSE(shown(QStringLiteral("userNameFieldError")));
    press(QStringLiteral("loginButton"));
    EXPECT_EQ(text(QStringLiteral("userNameFieldError")), QStringLiteral("Vui lòng nhập tên đăng nhập"));
    EXPECT_EQ(text(QStringLiteral("passwordFieldError")), QStringLiteral("Vui lòng nhập mật khẩu"));
    EXPECT_TRUE(shown(QStringLiteral("userNameFieldError")));

    press(QStringLiteral("registerTab"));
    type(QStringLiteral("userNameFieldInput"), QStringLiteral("an"));
    type(QStringLiteral("passwordFieldInput"), QStringLiteral("1234567"));
    // Return submits like the button. The name, now filled in, loses its message, while the seven
    // characters of "1234567" fall one short of the eight that registration asks for.
    QTest::keyClick(&view_.window(), Qt::Key_Return);
    EXPECT_FALSE(shown(QStringLiteral("userNameFieldError")));
    EXPECT_EQ(text(QStringLiteral("passwordFieldError")), QStringLiteral("Mật khẩu phải có ít nhất 8 ký tự"));
    // The auth state still equals a default one, neither loading nor holding an error, so the
    // refused form started no request.
    EXPECT_EQ(auth().value(), MatrixAuthState{});
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

// One form as filled in and what validation makes of it. The three error fields hold message keys,
// not the translated sentences the page shows, and an empty one means that the field passes.
struct ValidationCase {
    bool loginTab;
    const char* userName;
    const char* password;
    bool advanced;
    const char* homeserver;
    const char* userNameError;
    const char* passwordError;
    const char* homeserverError;
};

// The fixture already derives from the Google Test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time and make it ambiguous.
class LoginValidationTest : public LoginScreenViewTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(LoginValidationTest, ChecksTheVisibleFields)
{
    const ValidationCase& c = GetParam();
    LoginController* form = controller();
    ASSERT_NE(form, nullptr);
    form->setLoginTabSelected(c.loginTab);
    form->setAdvancedSettingsShown(c.advanced);
    form->homeserver()->setText(QString::fromUtf8(c.homeserver));
    const bool valid = form->validate(QString::fromUtf8(c.userName), QString::fromUtf8(c.password));
    EXPECT_EQ(form->userNameError(), QString::fromUtf8(c.userNameError));
    EXPECT_EQ(form->passwordError(), QString::fromUtf8(c.passwordError));
    EXPECT_EQ(form->homeserverError(), QString::fromUtf8(c.homeserverError));
    // An error text is empty when its first character is the terminating zero, so "!*" reads as
    // "no error expected". The result must be true exactly when all three are empty.
    EXPECT_EQ(valid, !*c.userNameError && !*c.passwordError && !*c.homeserverError);
}

// Registration refuses "1234567" and takes "12345678", while login takes the single "x"; the
// length rule belongs to registration. Three spaces pass as a user name because only the empty
// text counts as missing, and two spaces pass as a server address likewise. The last row leaves
// the server address empty with the advanced settings hidden, where it is not checked.
INSTANTIATE_TEST_SUITE_P(
    Forms, LoginValidationTest,
    ::testing::Values(ValidationCase{true, "", "", false, "", "enterUsername", "enterPassword", ""},
                      ValidationCase{true, "   ", "x", false, "", "", "", ""},
                      ValidationCase{false, "an", "1234567", false, "", "", "passwordTooShort", ""},
                      ValidationCase{false, "an", "12345678", false, "", "", "", ""},
                      ValidationCase{false, "an", "", false, "", "", "enterPassword", ""},
                      ValidationCase{true, "an", "x", true, "", "", "", "enterServerAddress"},
                      ValidationCase{true, "an", "x", true, "  ", "", "", ""},
                      ValidationCase{true, "an", "x", false, "", "", "", ""}));

TEST_F(LoginScreenViewTest, WhileARequestRunsTheButtonIsDisabledAndAFailureShowsInRed)
{
    type(QStringLiteral("userNameFieldInput"), QStringLiteral("an"));
    type(QStringLiteral("passwordFieldInput"), QStringLiteral("secret"));
    const MatrixAuthState loading{true, std::nullopt, false, false};
    auth().set(loading);
    EXPECT_FALSE(item<QQuickItem>(QStringLiteral("loginButton"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("loginButtonBusy")));
    EXPECT_FALSE(shown(QStringLiteral("loginButtonLabel")));
    // The keyboard submit is ignored like the disabled button.
    QTest::keyClick(&view_.window(), Qt::Key_Return);
    EXPECT_EQ(auth().value(), loading);

    auth().set(MatrixAuthState{false, QStringLiteral("Invalid username or password"), false, false});
    EXPECT_TRUE(item<QQuickItem>(QStringLiteral("loginButton"))->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("loginButtonBusy")));
    EXPECT_EQ(snackText(), QStringLiteral("Invalid username or password"));
    EXPECT_EQ(snackColor(), QColor(QStringLiteral("#D32F2F")));
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

TEST_F(LoginScreenViewTest, ThePasswordShowsDotsUntilTheEyeIsPressed)
{
    auto* input = item(QStringLiteral("passwordFieldInput"));
    auto* eye = item(QStringLiteral("passwordVisibilityIcon"));
    EXPECT_EQ(input->property("echoMode").toInt(), 2); // TextInput.Password
    EXPECT_EQ(eye->property("name").toString(), QStringLiteral("visibility"));
    press(QStringLiteral("passwordVisibilityButton"));
    EXPECT_EQ(input->property("echoMode").toInt(), 0); // TextInput.Normal
    EXPECT_EQ(eye->property("name").toString(), QStringLiteral("visibility_off"));
}

TEST_F(LoginScreenViewTest, BackGoesToOnboardingAndTheLinksPushTheirScreens)
{
    press(QStringLiteral("forgotPasswordLink"));
    EXPECT_EQ(location(), QStringLiteral("/forgot-password"));
    // The link pushes over the login page rather than replacing it: two entries, so that the pop
    // leads back here.
    EXPECT_EQ(router().stack().size(), 2u);
    router().pop();
    ASSERT_EQ(page()->objectName(), QStringLiteral("loginScreen"));

    // Settled: no redirect hides where the help button went.
    service()._setState(core::MatrixServiceState::loggingIn);
    press(QStringLiteral("helpCenterButton"));
    EXPECT_EQ(location(), QStringLiteral("/settings/help"));
    router().pop();
    service()._setState(core::MatrixServiceState::loggedOut);

    press(QStringLiteral("loginBack"));
    EXPECT_EQ(location(), QStringLiteral("/onboarding"));
}

TEST_F(LoginScreenViewTest, TheHomeserverTextChoosesTheSingleSignOnButtonAndTheRegistrationNotice)
{
    EXPECT_FALSE(shown(QStringLiteral("homeserverSettings")));
    // Although the homeserver field is still hidden, it already holds the default address, and
    // that text decides which button shows.
    ASSERT_TRUE(shown(QStringLiteral("orvexSsoButton")));
    EXPECT_FALSE(shown(QStringLiteral("matrixOrgSsoButton")));
    EXPECT_EQ(text(QStringLiteral("orvexSsoButtonTitle")), QStringLiteral("Đăng nhập với Orvex SSO"));
    EXPECT_EQ(text(QStringLiteral("orvexSsoButtonSubtitle")), QStringLiteral("Xác thực tập trung qua sso.orvex.vn"));
    EXPECT_EQ(text(QStringLiteral("ssoDividerText")), QStringLiteral("HOẶC ĐĂNG NHẬP VỚI MẬT KHẨU"));
    EXPECT_FALSE(shown(QStringLiteral("registrationNotice")));

    // The homeserver field sits among the advanced settings, so these are opened before anything
    // is typed there. They stay open to the end, which the last check needs: an empty address is
    // refused only while they show.
    press(QStringLiteral("advancedSettingsToggle"));
    ASSERT_TRUE(shown(QStringLiteral("homeserverField")));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldInput")), QStringLiteral("https://chat.orvex.vn"));
    EXPECT_EQ(item(QStringLiteral("homeserverFieldInput"))->property("placeholderText").toString(),
              QStringLiteral("matrix.org"));
    press(QStringLiteral("registerTab"));
    EXPECT_EQ(text(QStringLiteral("registrationNoticeText")),
              QStringLiteral("Máy chủ nội bộ Orvex: Tài khoản doanh nghiệp được cấp bởi Quản trị viên hoặc xác thực "
                             "qua Orvex SSO."));

    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("https://matrix.org"));
    EXPECT_FALSE(shown(QStringLiteral("orvexSsoButton")));
    ASSERT_TRUE(shown(QStringLiteral("matrixOrgSsoButton")));
    EXPECT_EQ(text(QStringLiteral("matrixOrgSsoButtonTitle")),
              QStringLiteral("Đăng nhập với Google, GitHub (Matrix SSO)"));
    EXPECT_EQ(text(QStringLiteral("matrixOrgSsoButtonSubtitle")), QStringLiteral("Hỗ trợ tài khoản Gmail, Google, GitHub"));
    EXPECT_EQ(text(QStringLiteral("registrationNoticeText")),
              QStringLiteral("Máy chủ matrix.org không hỗ trợ tạo tài khoản trực tiếp bằng mật khẩu. Bạn có thể đăng "
                             "ký tài khoản nhanh chóng bằng tài khoản Google (Gmail) qua nút Matrix SSO bên trên."));

    // Only the host counts: a name that merely contains the domain is another server.
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("https://notorvex.vn"));
    EXPECT_FALSE(shown(QStringLiteral("ssoBlock")));
    EXPECT_FALSE(shown(QStringLiteral("registrationNotice")));

    type(QStringLiteral("homeserverFieldInput"), QString());
    EXPECT_FALSE(shown(QStringLiteral("ssoBlock")));
    press(QStringLiteral("loginButton"));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldError")), QStringLiteral("Vui lòng nhập máy chủ"));
}

TEST_F(LoginScreenViewTest, DiscoveryOfABlankOrSchemeOnlyFieldDoesNothing)
{
    auto* homeserver = controller()->homeserver();
    // Counting the change signal catches even a brief switch on and off, which reading the flag
    // after the task would miss.
    QSignalSpy discovering(homeserver, &features::auth::LoginHomeserverChoice::discoveringChanged);
    // Each of these leaves no server name once blanks and scheme are taken away, so there is
    // nothing to ask for.
    for (const QString& typed : {QString(), QStringLiteral("   "), QStringLiteral("https://")}) {
        homeserver->setText(typed);
        awaitTask(homeserver->discoverHomeserver());
    }
    EXPECT_EQ(discovering.count(), 0);
    EXPECT_TRUE(homeserver->discoveredBaseUrl().isEmpty());
    EXPECT_FALSE(snackBars()->showing());
    EXPECT_FALSE(shown(QStringLiteral("orvexSsoButton")));
}

TEST_F(LoginScreenViewTest, ADiscoveredHomeserverIsWhereTheFormGoesUntilTheFieldChanges)
{
    WellKnownServer wellKnown(R"({"m.homeserver": {"base_url": "https://hs.example.org"}})");
    auto* homeserver = controller()->homeserver();
    homeserver->setText(QStringLiteral("  http://") + wellKnown.serverName() + QStringLiteral(" "));
    awaitTask(homeserver->discoverHomeserver());
    EXPECT_EQ(homeserver->discoveredBaseUrl(), QStringLiteral("https://hs.example.org"));
    EXPECT_EQ(homeserver->loginUrl(), QStringLiteral("https://hs.example.org"));
    EXPECT_EQ(snackText(), QStringLiteral("Đã tìm thấy server: https://hs.example.org"));
    EXPECT_EQ(snackColor(), controller()->property("successColor").value<QColor>());
    EXPECT_FALSE(homeserver->discovering());

    // A new text drops the discovered address, since that belonged to the previous one; otherwise
    // the form would go to hs.example.org for a field that reads chat.example.org. The login URL
    // is then built from the typed text again, trailing slash included.
    homeserver->setText(QStringLiteral("chat.example.org/"));
    EXPECT_TRUE(homeserver->discoveredBaseUrl().isEmpty());
    EXPECT_EQ(homeserver->loginUrl(), QStringLiteral("https://chat.example.org/"));
}

TEST_F(LoginScreenViewTest, ADiscoveryDocumentWithoutAnAddressLeavesTheFieldAsTheHomeserver)
{
    WellKnownServer wellKnown(R"({"m.homeserver": {}})");
    auto* homeserver = controller()->homeserver();
    homeserver->setText(wellKnown.serverName());
    awaitTask(homeserver->discoverHomeserver());
    EXPECT_TRUE(homeserver->discoveredBaseUrl().isEmpty());
    EXPECT_EQ(homeserver->loginUrl(), QStringLiteral("https://") + wellKnown.serverName());
    EXPECT_EQ(snackText(), QStringLiteral("Không tìm thấy server: ") + wellKnown.serverName());
    EXPECT_TRUE(snackBars()->error());
}

TEST_F(LoginScreenViewTest, TheLanguageSheetMarksTheCurrentLanguageAndSwitchesTheLabelsAtOnce)
{
    // Khmer is chosen first, so that the mark in the sheet has to follow the current language and
    // the later switch to English is a real change.
    awaitTask(providers_.read(core::localeProvider).setLocale(QStringLiteral("km")));
    EXPECT_EQ(text(QStringLiteral("loginTitle")), QStringLiteral("ចូល"));
    press(QStringLiteral("loginLanguageButton"));
    auto* khmer = visualItem(QStringLiteral("languageChoice_km"));
    auto* english = visualItem(QStringLiteral("languageChoice_en"));
    ASSERT_NE(khmer, nullptr);
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(khmer->property("current").toBool());
    EXPECT_FALSE(english->property("current").toBool());

    // The row's tap, as the sheet sees it.
    QMetaObject::invokeMethod(english, "clicked");
    EXPECT_EQ(providers_.read(core::localeProvider).value(), QStringLiteral("en"));
    EXPECT_EQ(text(QStringLiteral("loginTitle")), QStringLiteral("Login"));
    EXPECT_EQ(text(QStringLiteral("loginGreeting")), QStringLiteral("Hello!"));
    EXPECT_EQ(text(QStringLiteral("loginButtonLabel")), QStringLiteral("Login"));
    EXPECT_EQ(text(QStringLiteral("orvexSsoButtonSubtitle")), QStringLiteral("Centralized authentication via sso.orvex.vn"));
}

TEST_F(LoginScreenViewTest, SingleSignOnOpensOverTheScreenAndACancelChangesNothing)
{
    press(QStringLiteral("orvexSsoButton"));
    auto* sso = ssoScreen();
    ASSERT_NE(sso, nullptr);
    EXPECT_EQ(sso->property("baseUrl").toString(), QStringLiteral("https://chat.orvex.vn"));
    EXPECT_EQ(sso->property("identityProviderId").toString(), QStringLiteral("oidc"));

    // An untyped signal parameter declared in QML arrives as QVariant, so the argument has to be
    // wrapped as one for the call by name to match.
    QMetaObject::invokeMethod(sso, "closed", Q_ARG(QVariant, QVariant(false)));
    EXPECT_EQ(ssoScreen(), nullptr);
    EXPECT_EQ(location(), QStringLiteral("/login"));

    press(QStringLiteral("advancedSettingsToggle"));
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("matrix.org"));
    press(QStringLiteral("matrixOrgSsoButton"));
    sso = ssoScreen();
    ASSERT_NE(sso, nullptr);
    EXPECT_EQ(sso->property("baseUrl").toString(), QStringLiteral("https://matrix.org"));
    EXPECT_EQ(sso->property("identityProviderId").toString(), QString());
    // An invalid QVariant, which QML sees as undefined, closes the page without success just as
    // false did above.
    QMetaObject::invokeMethod(sso, "closed", Q_ARG(QVariant, QVariant()));
    EXPECT_EQ(ssoScreen(), nullptr);
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

TEST_F(LoginScreenViewTest, ASignedInSingleSignOnShowsAllChatsAtHome)
{
    providers_.read(core::webSelectedRoomProvider).set(QStringLiteral("!old:localhost"));
    providers_.read(core::webActiveSectionProvider).set(core::WebNavSection::settings);
    press(QStringLiteral("orvexSsoButton"));
    auto* sso = ssoScreen();
    ASSERT_NE(sso, nullptr);
    // With the service still signed out, a redirect could hide the move to home; this state keeps
    // the route as the page asked for it.
    service()._setState(core::MatrixServiceState::loggingIn);
    QMetaObject::invokeMethod(sso, "closed", Q_ARG(QVariant, QVariant(true)));
    EXPECT_EQ(location(), QStringLiteral("/"));
    EXPECT_EQ(providers_.read(core::webSelectedRoomProvider).value(), std::nullopt);
    EXPECT_EQ(providers_.read(core::webActiveSectionProvider).value(), core::WebNavSection::allChats);
    service()._setState(core::MatrixServiceState::loggedOut);
}

TEST_F(LoginScreenViewTest, TheButtonShowsInTheWindowOrBehindAShownScrollBarAtEveryWindowSize)
{
    auto* scroll = item<QQuickItem>(QStringLiteral("loginScroll"));
    auto* bar = item<QObject>(QStringLiteral("loginScrollBar"));
    auto* button = item<QQuickItem>(QStringLiteral("loginButton"));
    ASSERT_TRUE(scroll && button);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080), QSize(760, 900)}) {
        ASSERT_TRUE(view_.resizeAndWait(size));
        const QRectF window(QPointF(0, 0), QSizeF(size));
        for (const char* tab : {"loginTab", "registerTab"}) {
            press(QString::fromUtf8(tab));
            // An earlier pass may have left the page scrolled to its end, which would falsify the
            // check of the unscrolled view.
            scroll->setProperty("contentY", 0);
            settle();
            // Qt Quick lays items out in the polish step, so measuring earlier could read
            // positions that belong to the previous window size or tab.
            ASSERT_TRUE(QQuickTest::qWaitForPolish(&view_.window()));
            const std::string at = std::string(tab) + " at " + std::to_string(size.width()) + "x" +
                                   std::to_string(size.height());
            const bool overflows = scroll->property("contentHeight").toReal() > scroll->height();
            // The sign-in button of a usual window needs no scrolling at all.
            if (QString::fromUtf8(tab) == QStringLiteral("loginTab"))
                EXPECT_TRUE(window.contains(button->mapRectToScene(button->boundingRect()))) << at;
            if (!overflows)
                continue;
            ASSERT_NE(bar, nullptr) << at;
            // In Qt's scroll bar policies 2 stands for always on.
            EXPECT_EQ(bar->property("policy").toInt(), 2) << at << ": the scroll bar shows that more lies below";
            // The last scroll position is the content height less the visible height: content 1000
            // high in a view 720 high ends at 280.
            scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
            settle();
            EXPECT_TRUE(window.contains(button->mapRectToScene(button->boundingRect()))) << at << ", scrolled to the end";
        }
    }
}

TEST_F(LoginScreenViewTest, TheRouteParameterTurnsOnAddAccountMode)
{
    // Setting the page's property takes the place of opening the route with the parameter; the
    // value must travel on to the controller, whose mode is checked too.
    page()->setProperty("addAccount", true);
    EXPECT_EQ(text(QStringLiteral("loginTitle")), QStringLiteral("Thêm tài khoản mới"));
    EXPECT_TRUE(controller()->addAccountMode());
}

// A controller of its own, showing its notices over the login page.
class LoginControllerTest : public LoginScreenViewTest {
protected:
    // The page has to be open before the controller is made, because it is handed over as the
    // controller's view. The colour is given by hand to this separate object, and its unusual
    // value lets a test recognise it in the snack bar.
    void SetUp() override
    {
        LoginScreenViewTest::SetUp();
        form_ = std::make_unique<LoginController>();
        form_->setView(page());
        form_->setProperty("primaryColor", QColor(QStringLiteral("#123456")));
    }

    // The controller goes first, while the page it was given as its view still exists; the base
    // tear-down comes after.
    void TearDown() override
    {
        form_.reset();
        LoginScreenViewTest::TearDown();
    }

    std::unique_ptr<LoginController> form_;
};

TEST_F(LoginControllerTest, InAddAccountModeSuccessClosesTheScreenAndLeavesTheDesktopAsItWas)
{
    form_->setAddAccountMode(true);
    providers_.read(core::webSelectedRoomProvider).set(QStringLiteral("!old:localhost"));
    QSignalSpy pops(form_.get(), &LoginController::popRequested);
    QSignalSpy goes(form_.get(), &LoginController::goRequested);

    form_->setProperty("canPop", true);
    form_->startSsoLogin();
    form_->finishSsoLogin(true);
    ASSERT_EQ(pops.count(), 1);
    EXPECT_EQ(pops.at(0).at(0), QVariant(true));
    EXPECT_EQ(snackText(), QStringLiteral("Đã thêm tài khoản mới thành công!"));
    EXPECT_EQ(snackColor(), QColor(QStringLiteral("#123456")));

    // A navigator that cannot pop: home, still without touching the desktop.
    form_->setProperty("canPop", false);
    form_->startSsoLogin();
    form_->finishSsoLogin(true);
    ASSERT_EQ(goes.count(), 1);
    EXPECT_EQ(goes.at(0).at(0).toString(), QStringLiteral("/"));
    // Outside this mode a successful sign-on clears the selected room, as the earlier sign-on test
    // shows; here the old room has to stay.
    EXPECT_EQ(providers_.read(core::webSelectedRoomProvider).value(), QStringLiteral("!old:localhost"));

    // Going back follows the same choice: with no pop possible it asks for home, not for
    // onboarding as the ordinary page does; with one possible it pops, the second pop of this
    // test.
    form_->goBack();
    ASSERT_EQ(goes.count(), 2);
    EXPECT_EQ(goes.at(1).at(0).toString(), QStringLiteral("/"));
    form_->setProperty("canPop", true);
    form_->goBack();
    EXPECT_EQ(pops.count(), 2);
}

TEST_F(LoginControllerTest, AFinishedSingleSignOnWithoutSuccessChangesNothing)
{
    QSignalSpy goes(form_.get(), &LoginController::goRequested);
    // Only a boolean true is success. The text "true" would convert to true through
    // QVariant::toBool, so it fails a check that merely converts the result.
    for (const QVariant& result : {QVariant(false), QVariant(), QVariant(QStringLiteral("true"))}) {
        form_->startSsoLogin();
        EXPECT_TRUE(form_->ssoOpen());
        form_->finishSsoLogin(result);
        EXPECT_FALSE(form_->ssoOpen());
    }
    EXPECT_EQ(goes.count(), 0);
}

TEST_F(LoginControllerTest, AnExistingSessionLeadsHomeExceptInAddAccountMode)
{
    QSignalSpy goes(form_.get(), &LoginController::goRequested);
    // The signal count is followed through three calls: none while signed out, one once signed in,
    // and still one in add-account mode, where being signed in must not lead away from the form.
    awaitTask(form_->checkExistingSession());
    EXPECT_EQ(goes.count(), 0);

    service()._setState(core::MatrixServiceState::loggedIn);
    awaitTask(form_->checkExistingSession());
    ASSERT_EQ(goes.count(), 1);
    EXPECT_EQ(goes.at(0).at(0).toString(), QStringLiteral("/"));

    form_->setAddAccountMode(true);
    awaitTask(form_->checkExistingSession());
    EXPECT_EQ(goes.count(), 1);
    service()._setState(core::MatrixServiceState::loggedOut);
}

} // namespace
} // namespace tessaly::testing
