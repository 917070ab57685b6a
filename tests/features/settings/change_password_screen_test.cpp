/*
 * Drives the change-password page through its QML controls and checks both what it shows and which
 * password the homeserver accepts afterwards. A test signs in first, since the page works on the
 * signed-in user, and then calls open(), which returns the controller once it has finished
 * checking the account. From there fill() and click() act as the user, waitUntil() follows the
 * controller's changed signal, and loginStatus() asks the homeserver directly, so a message on the
 * screen is not the sole proof.
 */
#include "features/settings/logic/change_password_controller.h"
#include "tests/features/settings/account_screen_fixture.h"

namespace tessaly::testing {
namespace {

using features::settings::ChangePasswordController;

class ChangePasswordScreenTest : public AccountScreenTest {
protected:
    // Goes to the page and hands back its controller, once checking() has ended and the mode is
    // settled. It uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a
    // value and so do not compile in a function that returns one; after a failed wait the test
    // still goes on.
    ChangePasswordController* open()
    {
        navigate(QStringLiteral("/settings/change-password"), true);
        EXPECT_EQ(page()->objectName(), QStringLiteral("changePasswordScreen"));
        auto* controller = child<ChangePasswordController>(QStringLiteral("changePasswordController"));
        EXPECT_TRUE(waitUntil(controller, &ChangePasswordController::changed, [=] { return !controller->checking(); }));
        return controller;
    }

    // Sets the text properties directly instead of typing, and leaves the submit to the caller.
    // All three fields are overwritten, so an empty string clears a field.
    void fill(const QString& current, const QString& next, const QString& confirmation)
    {
        child(QStringLiteral("current-password"))->setProperty("text", current);
        child(QStringLiteral("new-password"))->setProperty("text", next);
        child(QStringLiteral("confirm-password"))->setProperty("text", confirmation);
    }
};

TEST_F(ChangePasswordScreenTest, ThePasswordChangesAtTheHomeserverAndTheOldOneStopsWorking)
{
    signIn(QStringLiteral("an"), QStringLiteral("old-pass-123"));
    // Needs the sign-in above: before it there may be no user id to dereference. The copy is used
    // for the direct logins at the end.
    const QString userId = *service().userId();
    auto* controller = open();
    EXPECT_EQ(text(QStringLiteral("accountBarTitle")), QStringLiteral("Đổi mật khẩu"));
    EXPECT_TRUE(shown(QStringLiteral("changePasswordForm")));
    EXPECT_FALSE(shown(QStringLiteral("changePasswordUnavailable")));
    EXPECT_FALSE(shown(QStringLiteral("changePasswordVerification")));

    // A wrong current password is answered with a new demand: the form again, no message.
    fill(QStringLiteral("not-the-password"), QStringLiteral("new-pass-456"), QStringLiteral("new-pass-456"));
    click(QStringLiteral("changePasswordSubmit"));
    // Read without a wait, so the flag has to be up by the time click() returns. The disabled
    // button is what keeps a second press from sending again.
    EXPECT_TRUE(controller->submitting());
    EXPECT_FALSE(child<QQuickItem>(QStringLiteral("changePasswordSubmit"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("changePasswordSubmitSpinner")));
    ASSERT_TRUE(waitUntil(controller, &ChangePasswordController::changed, [=] { return !controller->submitting(); }));
    EXPECT_EQ(controller->mode(), QStringLiteral("reauthWithPassword"));
    EXPECT_TRUE(shown(QStringLiteral("changePasswordForm")));
    EXPECT_FALSE(snackBars()->property("showing").toBool());
    // Asserted before the next line dereferences it, as reading an empty optional is undefined.
    // The session has to be kept for the second attempt to continue the same exchange.
    ASSERT_TRUE(controller->uiaSession().has_value());
    EXPECT_FALSE(controller->uiaSession()->isEmpty());
    EXPECT_EQ(text(QStringLiteral("new-password")), QStringLiteral("new-pass-456")) << "fields keep their text";

    // Replaces just the wrong field. The new password and its confirmation still hold new-pass-456
    // from the first attempt, which the check above has confirmed for the new one.
    child(QStringLiteral("current-password"))->setProperty("text", QStringLiteral("old-pass-123"));
    click(QStringLiteral("changePasswordSubmit"));
    ASSERT_TRUE(waitForLocation(start_));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Đã đổi mật khẩu thành công."));

    EXPECT_EQ(loginStatus(userId, QStringLiteral("old-pass-123")), 403);
    EXPECT_EQ(loginStatus(userId, QStringLiteral("new-pass-456")), 200);
    // The other sessions stay: this one still works.
    EXPECT_EQ(awaitTask(service().client().getDevices()).size(), 2u);
}

TEST_F(ChangePasswordScreenTest, TheFormChecksItsFieldsBeforeSendingAnything)
{
    signIn(QStringLiteral("binh"), QStringLiteral("old-pass-123"));
    const QString userId = *service().userId();
    auto* controller = open();
    // Eight spaces are exactly the minimum length, so the later cases get past the length check
    // only if blanks count as characters and are not trimmed.
    const QString blanks(8, u' ');
    struct Case {
        QString current;
        QString next;
        QString confirmation;
        QString message;
    };
    // The first case breaks all three rules (7 characters, another confirmation, no current
    // password) and must report the length, so that check comes first. The second has 8 characters
    // against 9 in the confirmation. The third matches and lacks only the current password.
    const Case cases[] = {
        {QString(), QStringLiteral("1234567"), QStringLiteral("other"),
         QStringLiteral("Mật khẩu mới phải có ít nhất 8 ký tự.")},
        {QStringLiteral("x"), blanks, blanks + u'x', QStringLiteral("Hai lần nhập mật khẩu mới không khớp.")},
        {QString(), blanks, blanks, QStringLiteral("Nhập mật khẩu hiện tại để xác nhận.")},
    };
    for (const Case& c : cases) {
        fill(c.current, c.next, c.confirmation);
        click(QStringLiteral("changePasswordSubmit"));
        EXPECT_FALSE(controller->submitting());
        EXPECT_EQ(takeSnackBarMessage(), c.message);
    }
    // The old password still logs in, so none of the three presses changed anything at the
    // homeserver.
    EXPECT_EQ(loginStatus(userId, QStringLiteral("old-pass-123")), 200);
}

TEST_F(ChangePasswordScreenTest, TheEyeButtonsShowEachFieldOnItsOwn)
{
    signIn(QStringLiteral("chi"), QStringLiteral("old-pass-123"));
    open();
    auto* current = child(QStringLiteral("current-password"));
    auto* next = child(QStringLiteral("new-password"));
    // These are the values of Qt Quick's TextInput.EchoMode: 2 is Password, 0 is Normal. The other
    // field is read as well, to show that one eye does not uncover both.
    EXPECT_EQ(current->property("echoMode").toInt(), 2);
    click(QStringLiteral("current-passwordEye"));
    EXPECT_EQ(current->property("echoMode").toInt(), 0);
    EXPECT_EQ(next->property("echoMode").toInt(), 2);
    click(QStringLiteral("current-passwordEye"));
    EXPECT_EQ(current->property("echoMode").toInt(), 2);
}

TEST_F(ChangePasswordScreenTest, ASingleSignOnAccountIsSentToItsAdministrator)
{
    signIn(QStringLiteral("dung"), QStringLiteral("old-pass-123"));
    // The account signs in with a password like the others; this stored login method alone makes
    // the page treat it as single sign-on. It is written after signIn(), because the key contains
    // the user id, and before open(), because the controller decides its mode while it checks.
    awaitTask(core::MatrixSecureStore::shared().store(core::MatrixService::loginMethodKey(*service().userId()),
                                                      QStringLiteral("sso")));
    auto* controller = open();
    EXPECT_EQ(controller->mode(), QStringLiteral("contactAdmin"));
    EXPECT_FALSE(shown(QStringLiteral("changePasswordForm")));
    EXPECT_TRUE(shown(QStringLiteral("changePasswordUnavailable")));
    EXPECT_EQ(text(QStringLiteral("changePasswordUnavailableTitle")), QStringLiteral("Đăng nhập bằng Orvex Account"));
    EXPECT_EQ(text(QStringLiteral("changePasswordUnavailableMessage")), controller->message());
    click(QStringLiteral("changePasswordUnderstood"));
    EXPECT_TRUE(waitForLocation(start_));
}

} // namespace
} // namespace tessaly::testing
