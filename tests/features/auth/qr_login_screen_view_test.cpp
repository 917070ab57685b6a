/*
 * Drives the QR login screen through the real navigator and reads its texts back by object name.
 * The screen offers a notice instead of a QR code, so the tests switch the locale, open /qr-login,
 * compare title, explanation and button, then follow both ways out to /login. The locale is set
 * before the screen is opened, and a wait for the location comes before items are read.
 */
#include "tests/features/auth/sso_view_fixture.h"

#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

class QrLoginScreenViewTest : public SsoViewFixture {
protected:
    // The title is searched below the bar item, not in the whole page. A missing bar or title
    // gives an empty string, so the comparison fails with a message instead of dereferencing null.
    QString titleOfBar() const
    {
        auto* bar = item(QStringLiteral("qrLoginAppBar"));
        auto* title = bar ? bar->findChild<QObject*>(QStringLiteral("appBarTitle")) : nullptr;
        return title ? title->property("text").toString() : QString();
    }
};

struct QrTexts {
    const char* language;
    QString bar;
    QString title;
    QString button;
};

TEST_F(QrLoginScreenViewTest, ShowsTheNoticeInTheChosenLanguage)
{
    for (const QrTexts& texts :
         {QrTexts{"vi", QStringLiteral("Đăng nhập bằng mã QR"), QStringLiteral("Đăng nhập QR chưa khả dụng"),
                  QStringLiteral("Đăng nhập bằng mật khẩu")},
          QrTexts{"en", QStringLiteral("Login with QR Code"), QStringLiteral("QR Login Unavailable"),
                  QStringLiteral("Log in with Password")}}) {
        // Evaluated in the context of the page that is open before the QR screen, because L10n has
        // to resolve there. For "en" the expression reads L10n.setLocale("en").
        QQmlExpression(qmlContext(page()), page(), QStringLiteral("L10n.setLocale(\"%1\")").arg(texts.language))
            .evaluate();
        go(QStringLiteral("/qr-login"));
        ASSERT_TRUE(waitForLocation(QStringLiteral("/qr-login")));
        // The grabbed image is dropped; the call renders a frame, so layout and bindings are up to
        // date before the texts are read.
        view_.window().grabWindow();
        EXPECT_EQ(titleOfBar(), texts.bar) << texts.language;
        EXPECT_EQ(text(QStringLiteral("qrLoginTitle")), texts.title) << texts.language;
        EXPECT_EQ(text(QStringLiteral("qrLoginPassword")), texts.button) << texts.language;
        EXPECT_FALSE(text(QStringLiteral("qrLoginText")).isEmpty());
        EXPECT_FALSE(text(QStringLiteral("qrLoginAdvice")).isEmpty());
        // Leaving for /login makes the next round open the QR screen anew, and the check after the
        // loop relies on it being gone.
        go(QStringLiteral("/login"));
        ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    }
    EXPECT_EQ(text(QStringLiteral("qrLoginText")), QStringLiteral("<missing qrLoginText>"));
}

TEST_F(QrLoginScreenViewTest, TheVietnameseNoticeExplainsAndAdvises)
{
    QQmlExpression(qmlContext(page()), page(), QStringLiteral("L10n.setLocale(\"vi\")")).evaluate();
    go(QStringLiteral("/qr-login"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/qr-login")));
    EXPECT_EQ(text(QStringLiteral("qrLoginText")),
              QStringLiteral("Máy chủ Matrix hiện chưa hỗ trợ liên kết thiết bị bằng mã QR an toàn. Để bảo vệ tài khoản "
                             "và khóa mã hóa đầu cuối của bạn, ứng dụng không gửi thông tin đăng nhập qua dịch vụ trung gian."));
    EXPECT_EQ(text(QStringLiteral("qrLoginAdvice")),
              QStringLiteral("Hãy đăng nhập bằng mật khẩu trên thiết bị mới, rồi mở Cài đặt > Thiết bị để xác minh bằng "
                             "emoji và đồng bộ khóa E2EE."));
}

TEST_F(QrLoginScreenViewTest, BothTheBackArrowAndThePasswordButtonLeadToTheLogin)
{
    // Both controls lead away from the screen, so it is opened again for the second one.
    for (const char* control : {"qrLoginBack", "qrLoginPassword"}) {
        go(QStringLiteral("/qr-login"));
        ASSERT_TRUE(waitForLocation(QStringLiteral("/qr-login")));
        view_.window().grabWindow();
        settleNavigator();
        press(QString::fromLatin1(control));
        EXPECT_TRUE(waitForLocation(QStringLiteral("/login"))) << control;
    }
}

} // namespace
} // namespace tessaly::testing
