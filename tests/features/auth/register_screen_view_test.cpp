/*
 * Tests the registration screen against a local HTTP stub, without a real homeserver. A test
 * chooses the stub's answer to the registration probe, opens /register with the stub's address in
 * the query, presses the check button and waits for the controller's decision. What the screen
 * then shows is read by object name, while the recorded request bodies prove what was sent or held
 * back. Auth states and link clicks are injected directly where a request would add nothing.
 */
#include "core/l10n/locale_provider.h"
#include "core/matrix/matrix_auth_notifier.h"
#include "core/services/system_launcher.h"
#include "features/auth/screens/register_controller.h"
#include "tests/features/auth/registration_view_fixture.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/shared/widgets/rich_text/recording_launcher.h"

#include <QColor>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::testing {
namespace {

using Json = nlohmann::ordered_json;
using features::auth::RegisterController;

// A homeserver that answers the registration probe as told and records
// every registration request; other probes get 404.
class ProbeStub {
public:
    // By default registration is open: a 401 that lists flows is how a Matrix homeserver asks for
    // the next stage, not a refusal. The dummy stage needs nothing from the user.
    StubResponse registerAnswer{401, R"({"session":"s1","flows":[{"stages":["m.login.dummy"]}]})"};

    std::optional<StubResponse> answer(const StubRequest& request)
    {
        // The query is cut off before the path is compared, so a target ending in
        // /register?kind=user counts as a registration request too.
        if (request.target.split('?').front().endsWith("/register")) {
            // Stored before answering, so refused and rate-limited requests are counted as well.
            registerBodies.push_back(request.body);
            return registerAnswer;
        }
        return StubResponse{404, R"({"errcode":"M_UNRECOGNIZED","error":"Unrecognized request"})"};
    }

    QList<QByteArray> registerBodies;
};

// Opens the registration page for a given homeserver and runs its check. The ASSERTs in these
// helpers end just the helper, not the calling test, which goes on with its own expectations after
// a failure.
class RegisterScreenViewTest : public RegistrationViewFixture {
protected:
    void openFor(const QString& homeserver)
    {
        go(QStringLiteral("/register?homeserver=") + QString::fromLatin1(QUrl::toPercentEncoding(homeserver)));
        ASSERT_NE(controller(), nullptr);
    }

    // Looked up on the current page at each call instead of being cached, since navigation may
    // replace the page and its controller. Null when there is no page or it has no such child.
    RegisterController* controller() const { return page() ? page()->findChild<RegisterController*>() : nullptr; }

    // Presses the check button and waits for its answer.
    void check()
    {
        press(QStringLiteral("checkServerButton"));
        // Both conditions count: a decision must exist and no check may still be running, so the
        // expectations that follow read a finished answer.
        ASSERT_TRUE(waitUntil(controller(), &RegisterController::checkChanged, [this] { return controller()->hasDecision() && !controller()->checking(); }));
    }

    // The answer is set before the page opens and the button is pressed, so the probe meets it.
    // Calling this again in one test swaps the answer but keeps the server and the bodies recorded
    // so far.
    void checkStub(const StubResponse& answer)
    {
        stub_.registerAnswer = answer;
        openFor(server_.url().toString());
        check();
    }

    ProbeStub stub_;
    // Declared after stub_ because its handler uses stub_. Members are destroyed in reverse order,
    // so the server goes first and the handler can't run on a destroyed stub.
    StubHttpServer server_{[this](const StubRequest& r) { return stub_.answer(r); }};
};

// No locale is set here, so the Vietnamese texts are the ones the fixture starts with. The card,
// form, spinner and error line stay hidden until a check has been made.
TEST_F(RegisterScreenViewTest, OpensWithTheRouteHomeserverAndShowsNoFormBeforeACheck)
{
    openFor(QStringLiteral("https://example.org"));
    EXPECT_EQ(page()->objectName(), QStringLiteral("registerScreen"));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldInput")), QStringLiteral("https://example.org"));
    EXPECT_EQ(text(QStringLiteral("registerTitle")), QStringLiteral("Đăng ký Matrix"));
    EXPECT_EQ(text(QStringLiteral("registerSubtitle")), QStringLiteral("Tạo tài khoản trên máy chủ Matrix bạn chọn."));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldLabel")), QStringLiteral("Homeserver"));
    EXPECT_EQ(item(QStringLiteral("homeserverFieldInput"))->property("placeholderText").toString(),
              QStringLiteral("matrix.org"));
    EXPECT_TRUE(shown(QStringLiteral("checkServerButton")));
    EXPECT_FALSE(shown(QStringLiteral("checkingIndicator")));
    EXPECT_FALSE(shown(QStringLiteral("decisionCard")));
    EXPECT_FALSE(shown(QStringLiteral("registrationForm")));
    EXPECT_FALSE(shown(QStringLiteral("registerError")));

    // Without the query the public homeserver is filled in.
    go(QStringLiteral("/register"));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldInput")), QStringLiteral("https://matrix.org"));
}

TEST_F(RegisterScreenViewTest, LabelsFollowTheLanguageWhileFixedTextsStay)
{
    const QString english = QStringLiteral("en");
    // The locale change is awaited before the page opens, so the labels are read in English from
    // the start.
    awaitTask(providers_.read(core::localeProvider).setLocale(english));
    checkStub({401, R"({"session":"s","flows":[{"stages":["m.login.dummy"]}]})"});
    EXPECT_EQ(text(QStringLiteral("registerTitle")), QStringLiteral("Register Matrix Account"));
    EXPECT_EQ(text(QStringLiteral("registerSubtitle")),
              QStringLiteral("Create an account on your chosen Matrix homeserver."));
    EXPECT_EQ(text(QStringLiteral("usernameFieldLabel")), QStringLiteral("Display Name"));
    EXPECT_EQ(text(QStringLiteral("confirmationFieldLabel")), QStringLiteral("Confirm Password"));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldLabel")), QStringLiteral("Homeserver"));
    // The button keeps its Vietnamese text although the locale is English; together with the
    // homeserver label it stands for the texts that don't follow the language.
    EXPECT_EQ(text(QStringLiteral("registerButton")), QStringLiteral("Đăng ký"));
    EXPECT_TRUE(text(QStringLiteral("termsLine")).contains(QStringLiteral("Terms of Use")));
    EXPECT_TRUE(text(QStringLiteral("termsLine")).contains(QStringLiteral("By registering, you agree to our ")));
}

TEST_F(RegisterScreenViewTest, ACheckWithoutAUsableAddressSaysSoAndSendsNothing)
{
    for (const QString& typed : {QStringLiteral("https://"), QStringLiteral("   ")}) {
        // The field starts with the stub's working address, so a check that wrongly used the old
        // value would reach the server and be counted below.
        openFor(server_.url().toString());
        type(QStringLiteral("homeserverFieldInput"), typed);
        press(QStringLiteral("checkServerButton"));
        // Read right after the press without waiting: the address is rejected before a check
        // begins.
        EXPECT_FALSE(controller()->checking());
        EXPECT_EQ(text(QStringLiteral("registerError")), QStringLiteral("Vui lòng nhập máy chủ hợp lệ."))
            << typed.toStdString();
        EXPECT_TRUE(shown(QStringLiteral("registerError")));
    }
    EXPECT_TRUE(stub_.registerBodies.isEmpty());
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(RegisterScreenViewTest, TheProbeAnswerDecidesTheCardTheFormAndTheHint)
{
    // One probe answer and the screen it must lead to. A row with neither form nor refused is an
    // undecided answer, such as 429 or 500: the card carries a message, but there is no form and
    // no advice to contact the administrator. An empty hint means the hint line stays hidden.
    struct Case {
        const char* name;
        StubResponse answer;
        bool form;
        bool refused;
        QString message;
        QString hint;
    };
    // The rows pair a status with a body. A 401 with flows opens the form even for a lone
    // recaptcha stage, which just has no hint. In the first row the email hint wins over terms,
    // and the separate dummy flow doesn't suppress it. A 403 shows the server's own error text if
    // it sent one, else a default sentence.
    const std::vector<Case> cases{
        {"email and dummy flows",
         {401, R"({"session":"s","flows":[{"stages":["m.login.recaptcha","m.login.terms","m.login.email.identity"]},{"stages":["m.login.dummy"]}]})"},
         true, false, QString(), QStringLiteral("Máy chủ sẽ yêu cầu xác minh email để hoàn tất đăng ký.")},
        {"token flow", {401, R"({"session":"s","flows":[{"stages":["m.login.registration_token"]}]})"}, true, false,
         QString(), QStringLiteral("Máy chủ yêu cầu mã đăng ký do quản trị viên cấp.")},
        {"terms flow", {401, R"({"session":"s","flows":[{"stages":["m.login.terms"]}]})"}, true, false, QString(),
         QStringLiteral("Máy chủ sẽ yêu cầu bạn chấp nhận điều khoản khi đăng ký.")},
        {"recaptcha only", {401, R"({"session":"s","flows":[{"stages":["m.login.recaptcha"]}]})"}, true, false,
         QString(), QString()},
        {"refused with text", {403, R"({"errcode":"M_FORBIDDEN","error":"Registration has been disabled"})"}, false,
         true, QStringLiteral("Registration has been disabled"), QString()},
        {"refused without text", {403, R"({"errcode":"M_FORBIDDEN"})"}, false, true,
         QStringLiteral("Máy chủ này không cho phép tự đăng ký tài khoản."), QString()},
        {"rate limited", {429, R"({"errcode":"M_LIMIT_EXCEEDED","retry_after_ms":2000})"}, false, false,
         QStringLiteral("Máy chủ yêu cầu chờ trước khi thử đăng ký lại."), QString()},
        {"server error", {500, R"({"errcode":"M_UNKNOWN"})"}, false, false,
         QStringLiteral("Không thể xác nhận máy chủ có cho phép đăng ký hay không. Vui lòng thử lại."), QString()},
    };
    for (const Case& c : cases) {
        checkStub(c.answer);
        EXPECT_TRUE(shown(QStringLiteral("decisionCard"))) << c.name;
        EXPECT_EQ(shown(QStringLiteral("registrationForm")), c.form) << c.name;
        EXPECT_EQ(text(QStringLiteral("decisionMessage")), c.message) << c.name;
        EXPECT_EQ(shown(QStringLiteral("decisionContactAdmin")), c.refused) << c.name;
        // The card colour is compared with the colour of the error line instead of a fixed value,
        // so the test survives a palette change. The two match for a refusal and differ for the
        // other answers, the 500 included.
        const QColor card = item(QStringLiteral("decisionCard"))->property("color").value<QColor>();
        const QColor error = QQmlProperty::read(item(QStringLiteral("registerError")), QStringLiteral("color")).value<QColor>();
        EXPECT_EQ(card == error, c.refused) << c.name;
        // Hints are compared just for rows that open the form, since the hint belongs to it.
        if (c.form) {
            EXPECT_EQ(shown(QStringLiteral("uiaHint")), !c.hint.isEmpty()) << c.name;
            EXPECT_EQ(text(QStringLiteral("uiaHint")), c.hint) << c.name;
        }
    }
    // The last row is no refusal, so this line is hidden by now; text() still reads it from the
    // item.
    EXPECT_EQ(text(QStringLiteral("decisionContactAdmin")), QStringLiteral("Liên hệ Quản trị hệ thống để được cấp tài khoản."));
    // Each check probed the homeserver with an empty registration request.
    ASSERT_EQ(stub_.registerBodies.size(), static_cast<qsizetype>(cases.size()));
    EXPECT_EQ(stub_.registerBodies.front(), QByteArray("{}"));
}

TEST_F(RegisterScreenViewTest, TheFormValidatesItsFieldsAndSendsNothingWhenOneFails)
{
    checkStub({401, R"({"session":"s","flows":[{"stages":["m.login.dummy"]}]})"});
    ASSERT_TRUE(shown(QStringLiteral("registrationForm")));
    EXPECT_FALSE(shown(QStringLiteral("usernameFieldError")));
    // The user name is trimmed before it is judged, so three blanks count as empty. Three blanks
    // against four in the confirmation give a mismatch, which shows that passwords are compared as
    // typed.
    type(QStringLiteral("usernameFieldInput"), QStringLiteral("   "));
    type(QStringLiteral("passwordFieldInput"), QStringLiteral("   "));
    type(QStringLiteral("confirmationFieldInput"), QStringLiteral("    "));
    press(QStringLiteral("registerButton"));
    EXPECT_EQ(text(QStringLiteral("usernameFieldError")), QStringLiteral("Vui lòng nhập tên đăng nhập"));
    // A password of blanks is a password.
    EXPECT_FALSE(shown(QStringLiteral("passwordFieldError")));
    EXPECT_EQ(text(QStringLiteral("confirmationFieldError")), QStringLiteral("Mật khẩu xác nhận không khớp"));

    // Emptying the password turns the earlier pass into the "enter a password" error, since zero
    // characters differ from three blanks.
    type(QStringLiteral("passwordFieldInput"), QString());
    press(QStringLiteral("registerButton"));
    EXPECT_EQ(text(QStringLiteral("passwordFieldError")), QStringLiteral("Vui lòng nhập mật khẩu"));
    EXPECT_EQ(stub_.registerBodies.size(), 1) << "only the probe went out";
    // The form stops the attempt before the auth notifier is involved, so it isn't loading.
    EXPECT_FALSE(providers_.read(core::matrixAuthProvider).value().isLoading);
}

TEST_F(RegisterScreenViewTest, EmptyingTheHomeserverKeepsTheFormButDropsTheHintAndBlocksRegistering)
{
    // The terms flow is used because it brings a hint, whose disappearance can then be seen.
    checkStub({401, R"({"session":"s","flows":[{"stages":["m.login.terms"]}]})"});
    ASSERT_TRUE(shown(QStringLiteral("uiaHint")));
    // Clearing the address leaves the decision, and with it the form, in place. The hint goes, and
    // the address is checked again when the button is pressed.
    type(QStringLiteral("homeserverFieldInput"), QString());
    EXPECT_TRUE(shown(QStringLiteral("registrationForm")));
    EXPECT_FALSE(shown(QStringLiteral("uiaHint")));
    // The other fields are filled correctly so that the empty homeserver is the sole reason for
    // stopping.
    type(QStringLiteral("usernameFieldInput"), QStringLiteral("lan"));
    type(QStringLiteral("passwordFieldInput"), QStringLiteral("pw"));
    type(QStringLiteral("confirmationFieldInput"), QStringLiteral("pw"));
    press(QStringLiteral("registerButton"));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldError")), QStringLiteral("Vui lòng nhập máy chủ"));
    EXPECT_FALSE(shown(QStringLiteral("usernameFieldError")));
    // Still the one body from the probe; the press on the button added none.
    EXPECT_EQ(stub_.registerBodies.size(), 1);
}

TEST_F(RegisterScreenViewTest, TheButtonAndErrorLineFollowTheAuthState)
{
    checkStub({401, R"({"session":"s","flows":[{"stages":["m.login.dummy"]}]})"});
    auto& auth = providers_.read(core::matrixAuthProvider);
    EXPECT_TRUE(item<QQuickItem>(QStringLiteral("registerButton"))->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("registerSpinner")));
    // The state is written straight into the notifier, so the loading look can be tested without a
    // request in flight.
    auth.set({.isLoading = true});
    EXPECT_FALSE(item<QQuickItem>(QStringLiteral("registerButton"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("registerSpinner")));
    // The label is blank while loading because the spinner takes its place.
    EXPECT_EQ(text(QStringLiteral("registerButton")), QString());
    // An error left by an earlier attempt elsewhere shows too.
    auth.set({.isLoading = false, .error = QStringLiteral("Sai mật khẩu")});
    EXPECT_TRUE(item<QQuickItem>(QStringLiteral("registerButton"))->isEnabled());
    EXPECT_EQ(text(QStringLiteral("registerError")), QStringLiteral("Sai mật khẩu"));
    // The screen's own line wins over it.
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("https://"));
    press(QStringLiteral("checkServerButton"));
    EXPECT_EQ(text(QStringLiteral("registerError")), QStringLiteral("Vui lòng nhập máy chủ hợp lệ."));
}

TEST_F(RegisterScreenViewTest, TheTermsLinksOpenTheWebFrontEndsPagesInTheBrowser)
{
    RecordingLauncher launcher;
    // The launcher records the URL but reports failure, so one run covers both the addresses and
    // the handling of a failed launch.
    launcher.succeeds = false;
    core::SystemLauncher::setPlugin(&launcher);
    checkStub({401, R"({"session":"s","flows":[{"stages":["m.login.dummy"]}]})"});
    QObject* terms = item(QStringLiteral("termsLine"));
    ASSERT_NE(terms, nullptr);
    // The signal is raised directly with the link's name as argument, which spares the test from
    // finding the link's position inside the text line.
    QMetaObject::invokeMethod(terms, "linkActivated", Q_ARG(QString, QStringLiteral("terms")));
    QMetaObject::invokeMethod(terms, "linkActivated", Q_ARG(QString, QStringLiteral("privacy")));
    // The plugin was handed over by address and is a local object, so it is taken back before the
    // launcher goes out of scope. Its recorded list stays readable.
    core::SystemLauncher::setPlugin(nullptr);
    EXPECT_EQ(launcher.launched, (QList<QUrl>{QUrl(QStringLiteral("https://orvex.example/terms/")),
                                            QUrl(QStringLiteral("https://orvex.example/privacy/"))}));
    // A launch that fails changes nothing on screen.
    EXPECT_FALSE(shown(QStringLiteral("registerError")));
}

TEST_F(RegisterScreenViewTest, SubmittingTheHomeserverFieldChecksIt)
{
    openFor(server_.url().toString());
    // The key goes to the item with active focus, so the field must have it before Return is sent.
    // The check button isn't touched in this test.
    item<QQuickItem>(QStringLiteral("homeserverFieldInput"))->forceActiveFocus();
    view_.sendKey(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(controller(), &RegisterController::checkChanged,
                          [this] { return controller()->hasDecision() && !controller()->checking(); }));
    EXPECT_EQ(stub_.registerBodies.size(), 1);
    EXPECT_TRUE(shown(QStringLiteral("registrationForm")));
}

TEST_F(RegisterScreenViewTest, TheBackArrowGoesToLogin)
{
    openFor(QStringLiteral("https://example.org"));
    press(QStringLiteral("registerBack"));
    EXPECT_EQ(location(), QStringLiteral("/login"));
}

} // namespace
} // namespace tessaly::testing
