/*
 * Runs the forgot-password and verification pages inside the application's root view, with a
 * signed-out session pointed at a local stub server. Tests act through helpers that find items by
 * name, invoke their clicked signal or evaluate router calls in the view's own context. Results
 * are read back from item texts, the navigator's depth, the router's location and the requests the
 * stub received. The onboarding service and the reset state live outside the fixture, so the setup
 * and teardown order matters.
 */
#include "core/services/onboarding_service.h"
#include "tests/app/root_view_fixture.h"
#include "tests/features/auth/reset_session_fixture.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/next_signal.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QFont>
#include <QQuickItem>
#include <QSignalSpy>
#include <nlohmann/json.hpp>

namespace tessaly::features::auth {
namespace {

using Json = nlohmann::ordered_json;
using testing::StubRequest;
using testing::StubResponse;

// The reset pages in the app's root view, over a homeserver stub that mails
// every address and always asks for the e-mail link.
class PasswordResetViewTest : public testing::RootViewFixture {
protected:
    // The service is reset and the session started before the view is built, so the view comes up
    // with both in place. The stub is a member and thus already has its address by then.
    void SetUp() override
    {
        core::OnboardingService::instance().reset();
        session_.start(server_.url());
        RootViewFixture::SetUp();
        host_.show(QStringLiteral("VeskaApp"));
        navigator_ = view_.find(QStringLiteral("rootNavigator"));
        ASSERT_NE(navigator_, nullptr);
        evaluate(QStringLiteral("AppRouter.go('/forgot-password')"));
        // Confirms that the page is really there, since the tests read its items straight away.
        ASSERT_NE(item("forgotPasswordHeading"), nullptr);
    }

    // The view goes first, then the shared service is reset, so the next test does not inherit its
    // state.
    void TearDown() override
    {
        RootViewFixture::TearDown();
        core::OnboardingService::instance().reset();
    }

    // Runs a script in the context of the root item, where AppRouter can be reached. A script
    // error is recorded as a test failure, and the result is returned all the same.
    QVariant evaluate(const QString& script)
    {
        QQmlExpression expression(qmlContext(host_.current()), host_.current(), script);
        const QVariant result = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        return result;
    }

    // Items of an open popup live in the window's overlay, outside the page's object tree.
    static QQuickItem* findItem(QQuickItem* root, const QString& name)
    {
        // Depth-first search over visual children. A null root ends the search with null, so
        // callers can pass an unchecked item.
        if (!root || root->objectName() == name)
            return root;
        for (QQuickItem* child : root->childItems()) {
            if (QQuickItem* found = findItem(child, name))
                return found;
        }
        return nullptr;
    }
    // Tries the page's object tree first and falls back to the window's visual tree, which also
    // holds the contents of open popups.
    QObject* item(const char* name)
    {
        const QString objectName = QString::fromLatin1(name);
        if (QObject* found = view_.find(objectName))
            return found;
        return findItem(view_.window().contentItem(), objectName);
    }
    // A missing item reads as an empty string, so it fails a comparison with any expected wording
    // but would pass one with an empty text.
    QString text(const char* name) { return item(name) ? item(name)->property("text").toString() : QString(); }
    // Invokes the signal directly, which would work on a disabled button too; the enabled check
    // stands in for what a real press would respect. The assertions leave only this helper, and
    // the calling test carries on after the failure is recorded.
    void click(const char* name)
    {
        QObject* button = item(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->property("enabled").toBool()) << name;
        QMetaObject::invokeMethod(button, "clicked");
    }
    int depth() const { return QQmlProperty::read(navigator_, QStringLiteral("depth")).toInt(); }
    // Counts changes from the moment of the call. A page that opened earlier is missed, so call it
    // right after the action that starts the navigation.
    bool awaitDepthChange()
    {
        QSignalSpy changed(navigator_, SIGNAL(depthChanged()));
        return changed.wait(tessaly::testing::kAwaitCeilingMs);
    }

    // Token requests succeed with a fixed sid. Every other request gets a 401 challenge.
    testing::StubHttpServer server_{[](const StubRequest& request) -> std::optional<StubResponse> {
        if (request.target.endsWith("/requestToken"))
            return StubResponse{200, R"({"sid":"sid-1"})"};
        // The challenge offers a single flow whose one stage is the e-mail link, so the reset
        // stays unconfirmed however often it is tried.
        const Json challenge{{"session", "uia-1"}, {"flows", {{{"stages", {"m.login.email.identity"}}}}}};
        return StubResponse{401, QByteArray::fromStdString(challenge.dump())};
    }};
    testing::SignedOutSession session_;
    QObject* navigator_ = nullptr;
};

TEST_F(PasswordResetViewTest, TheForgotPasswordPageFollowsTheChosenLanguage)
{
    struct Texts {
        const char* code;
        const char* title;
        const char* heading;
        const char* button;
        const char* empty;
    };
    // The first language returns at the end, which shows that switching back works as well as
    // switching away.
    const std::vector<Texts> languages{
        {"vi", "Lấy lại mật khẩu?", "Quên mật khẩu?", "Gửi mã xác minh", "Vui lòng nhập email."},
        {"en", "Forgot password?", "Forgot Password?", "Send Verification Code", "Please enter your email."},
        {"zh", "忘记密码?", "忘记密码？", "发送验证码", "请输入邮箱地址。"},
        {"vi", "Lấy lại mật khẩu?", "Quên mật khẩu?", "Gửi mã xác minh", "Vui lòng nhập email."},
    };
    // Khmer is not drawn here: the test machine's font has no Khmer shaping (its texts are checked without a view).
    click("sendResetLinkButton");
    // The send button was pressed once, with a blank address, before this loop. The message it
    // left must be translated with each switch, without another press.
    for (const Texts& language : languages) {
        click("languageButton");
        // A sheet in its opening transition is visible but not yet opened, so either property is
        // accepted.
        ASSERT_TRUE(item("languageSheet")->property("opened").toBool() || item("languageSheet")->property("visible").toBool());
        click((std::string("languageChoice_") + language.code).c_str());
        // Choosing a language also closes the sheet, which has to be gone before the next round
        // opens it again.
        EXPECT_FALSE(item("languageSheet")->property("visible").toBool()) << language.code;
        EXPECT_EQ(text("appBarTitle"), QString::fromUtf8(language.title));
        EXPECT_EQ(text("forgotPasswordHeading"), QString::fromUtf8(language.heading));
        EXPECT_EQ(text("veskaButtonLabel"), QString::fromUtf8(language.button));
        EXPECT_EQ(text("password-reset-message"), QString::fromUtf8(language.empty)) << "the message follows too";
    }
    EXPECT_EQ(server_.requests().size(), 0) << "a blank address sends nothing";
}

TEST_F(PasswordResetViewTest, TheLanguageSheetMarksTheCurrentLanguage)
{
    click("languageButton");
    auto* sheet = item("languageSheet");
    ASSERT_NE(sheet, nullptr);
    // Finds a part inside one language's row. The rows share the names of their parts, so a search
    // from the window would return the first row's part each time.
    const auto part = [this](const char* code, const char* name) -> QObject* {
        auto* choice = findItem(view_.window().contentItem(), QStringLiteral("languageChoice_") + QLatin1String(code));
        return choice ? findItem(choice, QString::fromLatin1(name)) : nullptr;
    };
    // A language counts as marked when its check is visible and its label is bold. A missing part
    // is reported as a failure here, so a false result cannot pass unnoticed as "not marked".
    const auto marked = [&part](const char* code) {
        QObject* check = part(code, "languageChoiceCheck");
        QObject* label = part(code, "languageChoiceLabel");
        EXPECT_TRUE(check && label) << code;
        return check && label && check->property("visible").toBool() && label->property("font").value<QFont>().bold();
    };
    EXPECT_TRUE(marked("vi"));
    EXPECT_FALSE(marked("en"));
    const std::vector<std::pair<const char*, QString>> names{{"vi", QStringLiteral("Tiếng Việt")},
                                                              {"en", QStringLiteral("English")},
                                                              {"zh", QStringLiteral("中文")},
                                                              {"km", QStringLiteral("ភាសាខ្មែរ")}};
    QStringList order;
    // Reads the order from the siblings of one row. The name filter skips children of the same
    // parent that are not language rows.
    for (QQuickItem* choice : findItem(view_.window().contentItem(), QStringLiteral("languageChoice_vi"))
                                  ->parentItem()->childItems()) {
        // The prefix "languageChoice_" has 15 characters, so "languageChoice_zh" leaves "zh".
        if (choice->objectName().startsWith(QStringLiteral("languageChoice_")))
            order << choice->objectName().mid(15);
    }
    EXPECT_EQ(order, QStringList({"vi", "en", "zh", "km"}));
    for (const auto& [code, name] : names) {
        auto* label = part(code, "languageChoiceLabel");
        ASSERT_NE(label, nullptr) << code;
        EXPECT_EQ(label->property("text").toString(), name);
    }
    // Choosing closes the sheet, so it is opened again to see that the mark has moved.
    click("languageChoice_en");
    click("languageButton");
    EXPECT_TRUE(marked("en"));
    EXPECT_FALSE(marked("vi"));
}

TEST_F(PasswordResetViewTest, ASentEmailOpensTheVerificationPageWhichValidatesAndCloses)
{
    ASSERT_EQ(depth(), 1);
    item("forgotPasswordEmail")->setProperty("text", QStringLiteral("an@example.org"));
    click("sendResetLinkButton");
    // The page opens only after the stub has answered the token request, so the test waits for the
    // navigator here.
    ASSERT_TRUE(awaitDepthChange());
    EXPECT_EQ(depth(), 2);
    // The depth shows that a page was added, the location which one it is.
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/verify"));
    EXPECT_EQ(text("verifyTitle"), QStringLiteral("Kiểm tra email"));
    EXPECT_EQ(text("verifyDescription"),
              QStringLiteral("Mở liên kết xác minh trong email, sau đó đặt mật khẩu mới. Chúng tôi chỉ hoàn tất khi "
                             "máy chủ xác nhận."));
    EXPECT_EQ(item("newPasswordField")->property("placeholderText").toString(), QStringLiteral("Mật khẩu mới"));
    EXPECT_EQ(item("newPasswordField")->property("echoMode").toInt(), 2) << "the password is hidden";
    EXPECT_FALSE(item("verification-message")->property("visible").toBool());

    // Seven characters, one fewer than the minimum of eight named in the message.
    item("newPasswordField")->setProperty("text", QStringLiteral("1234567"));
    click("resetPasswordButton");
    EXPECT_EQ(text("verification-message"), QStringLiteral("Mật khẩu mới phải có ít nhất 8 ký tự."));
    EXPECT_TRUE(item("verification-message")->property("visible").toBool());

    click("cancelResetButton");
    // Cancelling goes back to the page below instead of opening a new one.
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/forgot-password"));
    EXPECT_FALSE(passwordResetStateProvider().value()) << "cancel forgets the reset";
}

TEST_F(PasswordResetViewTest, TheVerificationPageWithoutAResetOnlyClosesWhenThereIsAPageBelow)
{
    // go() replaces the stack, so the verification page is the only one and has nothing below it
    // to return to.
    evaluate(QStringLiteral("AppRouter.go('/verify')"));
    ASSERT_EQ(depth(), 1);
    // Long enough to pass the length check, so the missing reset is what keeps a request from
    // being sent.
    item("newPasswordField")->setProperty("text", QStringLiteral("long-enough-1"));
    click("resetPasswordButton");
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(evaluate(QStringLiteral("AppRouter.location")).toString(), QStringLiteral("/verify"));
    EXPECT_EQ(server_.requests().size(), 0);

    evaluate(QStringLiteral("AppRouter.go('/forgot-password')"));
    // push() keeps the forgot-password page underneath, which gives the verification page
    // somewhere to return to.
    evaluate(QStringLiteral("AppRouter.push('/verify')"));
    ASSERT_EQ(depth(), 2);
    // No password is entered this time and the page still closes, so the missing reset is decided
    // before the length of the password.
    click("resetPasswordButton");
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(server_.requests().size(), 0);
}

} // namespace
} // namespace tessaly::features::auth
