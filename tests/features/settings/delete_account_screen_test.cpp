/*
 * Drives the account deletion page and checks its three ways out: deletion with the password, the
 * homeserver's browser page after repeated refusals, and the portal or an email for single sign-on
 * accounts. A test signs in, then open() waits until the controller has detected the kind of
 * account, which decides the card shown. deleteWith() runs one attempt through the confirmation
 * dialog and needs the checkbox ticked beforehand. Links go to a recording opener where a test
 * installs one, and loginStatus() tells whether the account still exists at the homeserver.
 */
#include "core/matrix/matrix_service_state.h"
#include "features/settings/logic/account_deletion_settings.h"
#include "features/settings/logic/delete_account_controller.h"
#include "tests/features/settings/account_screen_fixture.h"

#include <QUrlQuery>

namespace tessaly::testing {
namespace {

using features::settings::AccountScreenController;
using features::settings::DeleteAccountController;

class DeleteAccountScreenTest : public AccountScreenTest {
protected:
    // Returns the controller after detecting() has ended; before that, the choice of card is not
    // settled. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    DeleteAccountController* open()
    {
        navigate(QStringLiteral("/settings/delete-account"), true);
        EXPECT_EQ(page()->objectName(), QStringLiteral("deleteAccountScreen"));
        auto* controller = child<DeleteAccountController>(QStringLiteral("deleteAccountController"));
        EXPECT_TRUE(waitUntil(controller, &DeleteAccountController::changed, [=] { return !controller->detecting(); }));
        return controller;
    }

    QObject* dialog() { return child(QStringLiteral("deleteAccountConfirmDialog")); }

    // Presses delete with the given password and answers the confirmation.
    void deleteWith(DeleteAccountController* controller, const QString& password, bool confirm)
    {
        // The checkbox must be ticked and the password not empty, or the press ends in a message
        // and the dialog stays closed.
        child(QStringLiteral("delete-account-password"))->setProperty("text", password);
        click(QStringLiteral("delete-account-submit"));
        // Either property will do: a Qt Quick Controls popup is visible from the start of its
        // enter transition, but opened only once that has finished. A failed ASSERT leaves this
        // helper, not the calling test.
        ASSERT_TRUE(dialog()->property("opened").toBool() || dialog()->property("visible").toBool());
        QMetaObject::invokeMethod(dialog(), confirm ? "accept" : "reject");
        if (confirm) {
            // Read straight after accept, without a wait, so the controller has to raise the flag
            // before the call returns.
            EXPECT_TRUE(controller->submitting());
        }
    }

    // Every URL the screen asked the platform to open.
    QList<QUrl> opened_;
    // What the recording opener answers. It is read at each call through the captured fixture, so
    // a test can turn it to false midway to act as a platform that cannot open the address.
    bool openerWorks_ = true;
    // Call it before the first press that opens a link. The address is recorded before the answer
    // is given, so failed attempts are in the list too.
    void recordOpenedUrls()
    {
        AccountScreenController::setUrlOpenerForTesting([this](const QUrl& url) {
            opened_ << url;
            return openerWorks_;
        });
    }
};

TEST_F(DeleteAccountScreenTest, DeletionDeactivatesTheAccountAndSignsOut)
{
    signIn(QStringLiteral("an"), QStringLiteral("pw-an-123"));
    const QString userId = *service().userId();
    auto* controller = open();
    EXPECT_EQ(text(QStringLiteral("accountBarTitle")), QStringLiteral("Xóa tài khoản vĩnh viễn"));
    EXPECT_TRUE(shown(QStringLiteral("deleteAccountPasswordCard")));
    EXPECT_FALSE(shown(QStringLiteral("deleteAccountSsoCard")));
    EXPECT_FALSE(shown(QStringLiteral("deleteAccountBrowserCard")));
    EXPECT_TRUE(text(QStringLiteral("deleteAccountWarningText")).contains(userId));

    // Without the tick nothing happens, even without a password.
    click(QStringLiteral("delete-account-submit"));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Vui lòng tích chọn xác nhận trước khi xóa tài khoản."));
    // With the tick set, the next missing thing is the password: the checkbox is checked first,
    // the password second, and the dialog comes only after both.
    click(QStringLiteral("delete-account-confirm-checkbox"));
    EXPECT_TRUE(controller->confirmed());
    click(QStringLiteral("delete-account-submit"));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Vui lòng nhập mật khẩu hiện tại để xác nhận chính chủ."));
    EXPECT_FALSE(dialog()->property("visible").toBool());

    // Cancelling the confirmation sends nothing.
    deleteWith(controller, QStringLiteral("pw-an-123"), false);
    EXPECT_EQ(text(QStringLiteral("deleteAccountConfirmText")),
              QStringLiteral("Tài khoản ") + userId
                  + QStringLiteral(" sẽ bị vô hiệu hóa vĩnh viễn và đăng xuất ngay lập tức. Bạn sẽ không thể đăng "
                                   "nhập lại hay khôi phục tin nhắn mã hóa của tài khoản này."));
    EXPECT_FALSE(controller->submitting());
    EXPECT_TRUE(child<QQuickItem>(QStringLiteral("delete-account-submit"))->isEnabled());
    // The password still logs in, so the cancelled dialog left the account active.
    EXPECT_EQ(loginStatus(userId, QStringLiteral("pw-an-123")), 200);

    // A wrong password: the homeserver's own refusal, and the card stays usable.
    deleteWith(controller, QStringLiteral("wrong-password"), true);
    // These controls are locked only while the request runs, so they have to be read before the
    // wait below.
    EXPECT_FALSE(child<QQuickItem>(QStringLiteral("delete-account-password"))->isEnabled());
    EXPECT_FALSE(child<QQuickItem>(QStringLiteral("deleteAccountErase"))->isEnabled());
    ASSERT_TRUE(waitUntil(controller, &DeleteAccountController::changed, [=] { return !controller->submitting(); }));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Invalid username or password."));
    EXPECT_TRUE(shown(QStringLiteral("deleteAccountPasswordCard")));
    EXPECT_TRUE(service().isLoggedIn());

    // The tick from before still holds, so no new click is needed. This is the second request
    // sent, after a single refusal; a second refusal would lead to the browser card, as the next
    // test shows.
    deleteWith(controller, QStringLiteral("pw-an-123"), true);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/login")));
    EXPECT_EQ(snackBarMessage(), QStringLiteral("Tài khoản và dữ liệu phiên của bạn đã được xóa vĩnh viễn."));
    EXPECT_EQ(snackBars()->property("background").value<QColor>(), QColor(0xFF10B981));
    EXPECT_FALSE(service().isLoggedIn());
    // The same login gave 200 after the cancelled attempt, so the refusal now comes from the
    // deletion.
    EXPECT_EQ(loginStatus(userId, QStringLiteral("pw-an-123")), 403);
}

TEST_F(DeleteAccountScreenTest, ASecondRefusalInTheSameSessionHandsOverToTheHomeserversPage)
{
    signIn(QStringLiteral("binh"), QStringLiteral("pw-binh-123"));
    recordOpenedUrls();
    auto* controller = open();
    click(QStringLiteral("delete-account-confirm-checkbox"));
    deleteWith(controller, QStringLiteral("wrong-1"), true);
    ASSERT_TRUE(waitUntil(controller, &DeleteAccountController::changed, [=] { return !controller->submitting(); }));
    // Takes the first refusal's message away; its text is not checked in this test.
    takeSnackBarMessage();
    deleteWith(controller, QStringLiteral("wrong-2"), true);
    ASSERT_TRUE(waitUntil(controller, &DeleteAccountController::changed, [=] { return !controller->submitting(); }));
    // One refusal keeps the password card, as the test above shows; the second swaps it for the
    // browser card.
    EXPECT_TRUE(controller->browserStepPending());
    EXPECT_TRUE(shown(QStringLiteral("deleteAccountBrowserCard")));
    EXPECT_FALSE(shown(QStringLiteral("deleteAccountPasswordCard")));

    click(QStringLiteral("deleteAccountOpenFallback"));
    ASSERT_EQ(opened_.size(), 1);
    // This is the fallback page that the Matrix client-server API defines for an authentication
    // stage. The session in the query ties what the user does in the browser to the pending
    // request, so it must not be empty.
    EXPECT_EQ(opened_[0].path(), QStringLiteral("/_matrix/client/v3/auth/m.login.password/fallback/web"));
    EXPECT_EQ(opened_[0].host(), server_.url().host());
    EXPECT_FALSE(QUrlQuery(opened_[0]).queryItemValue(QStringLiteral("session")).isEmpty());

    // From here the opener fails. The portal address is still recorded, so both the attempt and
    // the message about its failure can be checked.
    openerWorks_ = false;
    click(QStringLiteral("deleteAccountBrowserPortal"));
    EXPECT_EQ(opened_.last(), features::settings::AccountDeletionSettings().portalUrl());
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Không thể mở cổng yêu cầu xóa tài khoản."));
    EXPECT_TRUE(service().isLoggedIn());
}

TEST_F(DeleteAccountScreenTest, ASingleSignOnAccountIsOfferedThePortalAndAnEmail)
{
    signIn(QStringLiteral("chi"), QStringLiteral("pw-chi-123"));
    const QString userId = *service().userId();
    // Stored before open(), because the login method is what the detection goes by; the account
    // itself signed in with a password.
    awaitTask(core::MatrixSecureStore::shared().store(core::MatrixService::loginMethodKey(userId),
                                                      QStringLiteral("sso")));
    recordOpenedUrls();
    auto* controller = open();
    EXPECT_TRUE(controller->ssoAccount());
    EXPECT_TRUE(shown(QStringLiteral("deleteAccountSsoCard")));
    EXPECT_FALSE(shown(QStringLiteral("deleteAccountPasswordCard")));
    const features::settings::AccountDeletionSettings settings;
    EXPECT_EQ(text(QStringLiteral("sso-email-deletion")),
              QStringLiteral("Gửi Email yêu cầu xóa tới ") + settings.deletionRequestEmail);

    // The click turns the erase choice off, and the expected email below is built with false to
    // match.
    click(QStringLiteral("deleteAccountErase"));
    EXPECT_FALSE(controller->eraseData());
    click(QStringLiteral("sso-email-deletion"));
    click(QStringLiteral("sso-open-web-deletion"));
    ASSERT_EQ(opened_.size(), 2);
    // The order follows the presses: the email first, then the portal. Both expected addresses
    // come from the same settings and functions that the app uses, not from literals.
    EXPECT_EQ(opened_[0], features::settings::deletionEmailRequest(settings, userId, false));
    EXPECT_EQ(opened_[1], settings.portalUrl());

    openerWorks_ = false;
    click(QStringLiteral("sso-email-deletion"));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Không tìm thấy ứng dụng Email. Vui lòng gửi yêu cầu tới ")
                                         + settings.deletionRequestEmail + u'.');
}

TEST_F(DeleteAccountScreenTest, BackGoesToTheSettingsWhenThereIsNothingToPop)
{
    signIn(QStringLiteral("dung"), QStringLiteral("pw-dung-123"));
    // Passes false where open() passes true, which leaves nothing to pop, as the assertion below
    // confirms. The back button then has to go to the settings by itself.
    navigate(QStringLiteral("/settings/delete-account"), false);
    ASSERT_EQ(page()->objectName(), QStringLiteral("deleteAccountScreen"));
    ASSERT_FALSE(router_->canPop());
    click(QStringLiteral("accountBarBack"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/settings")));
}

} // namespace
} // namespace tessaly::testing
