/*
 * Drives the recovery key, backup, cross-signing, encryption gate and device verification screens
 * in the running app, and compares what a user reads there with what the crypto service holds. A
 * test signs an account in, opens a page by its route, fetches the page's controller and waits on
 * its signal until a state is reached; then it clicks or reads. Items of the current page and
 * items of the whole window are looked up by different helpers. The share sink and the backup
 * status reader are static hooks shared by the tests of one process, so TearDown resets them. The
 * devserver can hold back or refuse a request, which lets a test look at a half-finished
 * operation.
 */
#include "core/security/matrix_crypto_service.h"
#include "features/security/providers/e2ee_provider.h"
#include "features/security/screens/bootstrap_cross_signing_controller.h"
#include "features/security/screens/e2ee_status_controller.h"
#include "features/security/widgets/encryption_setup_gate_listener.h"
#include "features/security/screens/recovery_key_display_controller.h"
#include "features/security/screens/recovery_key_restore_controller.h"
#include "features/security/screens/recovery_key_setup_controller.h"
#include "features/settings/logic/backup_restore_controller.h"
#include "features/security/widgets/verification_listener.h"
#include "tests/features/settings/account_screen_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/support/view_shots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

namespace tessaly::testing {
namespace {

using namespace Qt::StringLiterals;
using features::security::BootstrapCrossSigningController;
using features::security::E2EEStatusController;
using features::security::EncryptionSetupGateListener;
using features::security::IncomingVerificationDialogController;
using features::security::RecoveryKeyDisplayController;
using features::security::VerificationListener;
using features::security::RecoveryKeyRestoreController;
using features::security::RecoveryKeySetupController;
using features::settings::BackupRestoreController;

// The encryption screens in the whole app over a devserver.
class SecurityScreensTest : public AccountScreenTest {
protected:
    // The first verification cancel is held at the server, so that a test
    // sees the screens while it is under way.
    SecurityScreensTest()
        : AccountScreenTest({u"--hold-path"_s, u"sendToDevice/m.key.verification.cancel"_s, u"--hold-first"_s, u"1"_s})
    {
    }

    void TearDown() override
    {
        // The sink set by a test captures a local list by reference, so it must not outlive that
        // test. Both hooks are static and would otherwise also reach the next test in the process.
        RecoveryKeyDisplayController::setShareSinkForTesting({});
        BackupRestoreController::setBackupStatusReaderForTesting({});
        AccountScreenTest::TearDown();
    }

    static core::MatrixCryptoService& crypto() { return core::MatrixCryptoService::instance(); }

    // A real click on an item anywhere in the window, dialogs included.
    void clickInWindow(const QString& name)
    {
        // An ASSERT that fails in here ends this helper but not the calling test, which goes on to
        // its next line.
        settle();
        // Rendering a frame brings pending layout up to date, so that the position read below is
        // the one on screen.
        view_.window().grabWindow();
        QQuickItem* item = findItem(view_.window().contentItem(), name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << name.toStdString();
        // The click goes to the middle of the item: an item of 100 by 40 gives the local point
        // (50, 20), which is then mapped to the scene, whose coordinates are those the window's
        // mouse events use.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    // For dialogs that hang on the window, such as the gate and the incoming verification. A
    // dialog that is not found counts as not shown, so a false result does not prove that the name
    // exists.
    bool dialogShownInWindow(const QString& name) const
    {
        auto* dialog = view_.find(name);
        return dialog && dialog->property("visible").toBool();
    }

    // The same question for dialogs found through the page's lookup. The visible state is read as
    // a property, so no C++ type of the dialog is needed.
    bool dialogShown(const QString& name) const
    {
        auto* dialog = child(name);
        return dialog && dialog->property("visible").toBool();
    }

    // Opens the setup screen and answers the replace dialog with the password, if it asks.
    QString generateKey(const QString& password)
    {
        // The page starts the set-up by itself; no click is needed. Checks in this helper are
        // EXPECTs because ASSERT cannot be used in a function that returns a value, so on failure
        // the caller gets whatever key there is, perhaps an empty one.
        navigate(u"/recovery-key-setup"_s, true);
        auto* controller = child<RecoveryKeySetupController>(u"recoveryKeySetupController"_s);
        EXPECT_TRUE(waitUntil(controller, &RecoveryKeySetupController::changed, [&] {
            return !controller->generatedKey().isEmpty() || dialogShown(u"replaceKeysDialog"_s);
        }) || dialogShown(u"replaceKeysDialog"_s));
        // The dialog comes up when the account may already have keys. Either way the path ends in
        // the same wait for a key, so callers need not know which one was taken.
        if (dialogShown(u"replaceKeysDialog"_s)) {
            // A blank password keeps the dialog open with its error.
            child(u"replaceKeysDialogField"_s)->setProperty("text", u"   "_s);
            click(u"replaceKeysDialogConfirm"_s);
            EXPECT_TRUE(dialogShown(u"replaceKeysDialog"_s));
            EXPECT_EQ(text(u"replaceKeysDialogError"_s),
                      u"Vui lòng nhập mật khẩu đăng nhập tài khoản để xác nhận tạo khóa mới"_s);
            child(u"replaceKeysDialogField"_s)->setProperty("text", password);
            click(u"replaceKeysDialogConfirm"_s);
        }
        // Returns at once on the path without a dialog, where the key is there already; after a
        // confirmed replacement it waits for the new key.
        EXPECT_TRUE(waitUntil(controller, &RecoveryKeySetupController::changed,
                              [&] { return !controller->generatedKey().isEmpty(); }));
        return controller->generatedKey();
    }
};

TEST_F(SecurityScreensTest, ANewKeyIsShownCopiedStoredAndThenReadByTheDisplayAndBackupPages)
{
    // The blanks around the password are part of it. Sign-in and the key set-up get the same text,
    // so trimming it in just one of the two places would make the set-up fail here.
    signIn(u"an"_s, u"  mật khẩu có dấu cách  "_s);
    const QString key = generateKey(u"  mật khẩu có dấu cách  "_s);
    // A Matrix recovery key is written in base58 after fixed header bytes, which is why its text
    // begins with these two letters.
    ASSERT_TRUE(key.startsWith(u"Es"_s)) << key.toStdString();
    EXPECT_EQ(text(u"recoverySetupKey"_s), key);
    saveViewShot(view_.window(), u"recovery-key-setup"_s);

    click(u"recoverySetupCopy"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), key);
    EXPECT_EQ(takeSnackBarMessage(), u"Đã sao chép khóa phục hồi"_s);

    // Leaving with an unsaved key asks first.
    click(u"recoverySetupBack"_s);
    EXPECT_TRUE(dialogShown(u"unsavedKeyDialog"_s));
    // Staying must leave the page open with its key, because the steps below still use its
    // buttons.
    click(u"unsavedKeyStay"_s);
    settle();
    EXPECT_EQ(page()->objectName(), u"recoveryKeySetupScreen"_s);

    // The key is marked as saved before going on, which is the way out that needs no unsaved key
    // dialog. Then the service must give back the very text that was on screen.
    click(u"recoverySetupSaved"_s);
    click(u"recoverySetupContinue"_s);
    ASSERT_TRUE(waitForLocation(u"/"_s));
    EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), key);

    navigate(u"/security/recovery-key-display"_s, true);
    auto* display = child<RecoveryKeyDisplayController>(u"recoveryKeyDisplayController"_s);
    ASSERT_TRUE(waitUntil(display, &RecoveryKeyDisplayController::changed, [&] { return !display->loading(); }));
    EXPECT_EQ(text(u"recoveryDisplayKey"_s), key);
    // The display page opens with the key readable, so the first toggle hides it behind the mask.
    click(u"recoveryDisplayToggle"_s);
    EXPECT_EQ(text(u"recoveryDisplayKey"_s), RecoveryKeyDisplayController::kMask);
    QStringList shared;
    // The sink takes the place of real sharing and appends two entries for a share, body and
    // subject. After the cancel the list must still be empty; after the confirm it holds exactly
    // two entries. A share sent by the cancel as well would make it four.
    RecoveryKeyDisplayController::setShareSinkForTesting(
        [&](const QString& body, const QString& subject) { shared << body << subject; });
    click(u"recoveryDisplayShare"_s);
    click(u"recoveryShareCancel"_s);
    settle();
    EXPECT_TRUE(shared.isEmpty());
    click(u"recoveryDisplayShare"_s);
    click(u"recoveryShareConfirm"_s);
    settle();
    EXPECT_EQ(shared, (QStringList{RecoveryKeyDisplayController::shareText(key), u"Tessaly E2EE Recovery Key"_s}));

    navigate(u"/settings/backup"_s, true);
    auto* backup = child<BackupRestoreController>(u"backupRestoreController"_s);
    ASSERT_TRUE(waitUntil(backup, &BackupRestoreController::changed, [&] { return !backup->loading(); }));
    EXPECT_EQ(text(u"backupStatusTitle"_s), u"Sao lưu mã hóa đang hoạt động"_s);
    // The card tells that a key is stored on this device, while the key text itself stays hidden
    // until the reveal button is clicked.
    EXPECT_TRUE(shown(u"backupStoredKeyCard"_s));
    EXPECT_FALSE(shown(u"backupStoredKey"_s));
    click(u"backupRevealKey"_s);
    EXPECT_EQ(text(u"backupStoredKey"_s), key);
    saveViewShot(view_.window(), u"backup-restore"_s);
}

TEST_F(SecurityScreensTest, AFailedBackupStatusIsAnErrorWithARetryNeverTheOfferOfANewKey)
{
    signIn(u"binh"_s, u"pw-backup-123"_s);
    // Set before the page opens, so that its first check already fails. The co_return after the
    // throw is never reached, but it makes the lambda a coroutine: the exception then travels in
    // the task and comes out where the task is awaited, not at the call.
    BackupRestoreController::setBackupStatusReaderForTesting(
        []() -> QCoro::Task<bool> { throw std::runtime_error("HTTP 502"); co_return false; });
    navigate(u"/settings/backup"_s, true);
    auto* backup = child<BackupRestoreController>(u"backupRestoreController"_s);
    ASSERT_TRUE(waitUntil(backup, &BackupRestoreController::changed, [&] { return !backup->loading(); }));
    EXPECT_EQ(text(u"backupStatusTitle"_s), u"Không kiểm tra được bản sao lưu"_s);
    EXPECT_TRUE(text(u"backupStatusText"_s).contains(u"HTTP 502"_s));
    EXPECT_TRUE(shown(u"backupRetry"_s));
    // Repeated rows are found through the items, not the objects.
    EXPECT_EQ(findItem(page(), u"backupSetUp"_s), nullptr);

    // With the real reader back, the same page is retried. This account has no backup, so the
    // set-up offer appears now; its absence before was therefore due to the failed check and not
    // to the account.
    BackupRestoreController::setBackupStatusReaderForTesting({});
    click(u"backupRetry"_s);
    ASSERT_TRUE(waitUntil(backup, &BackupRestoreController::changed, [&] { return !backup->loading(); }));
    EXPECT_EQ(text(u"backupStatusTitle"_s), u"Chưa thiết lập khóa sao lưu"_s);
    auto* setUp = findItem(page(), u"backupSetUp"_s);
    ASSERT_NE(setUp, nullptr);
    EXPECT_TRUE(setUp->isVisible());
}

TEST_F(SecurityScreensTest, ARestoreTakesOnlyTheRightKeyAndAWrongOneChangesNothing)
{
    const QString password = u" pw restore "_s;
    signIn(u"chi"_s, password);
    auto& e2ee = providers_.read(features::security::e2eeProvider);
    // The key is made through the provider without opening a set-up screen, so the restore page
    // meets an account whose key the test knows.
    const auto key = awaitTask(e2ee.setupCrossSigning(password));
    ASSERT_TRUE(key);

    navigate(u"/recovery-key-restore"_s, true);
    auto* restore = child<RecoveryKeyRestoreController>(u"recoveryKeyRestoreController"_s);
    // This text is too short to be a key. The error is read straight after the click, with no wait
    // for a restore to end.
    child(u"restoreKeyField"_s)->setProperty("text", u"EsTc abcd efgh"_s);
    click(u"restoreWithKey"_s);
    EXPECT_EQ(restore->errorText(), u"Khóa không hợp lệ. Vui lòng kiểm tra lại."_s);

    QString wrong = *key;
    // Changes one character and keeps length and grouping, so the text still looks like a key. An
    // a becomes b and anything else becomes a, so the result differs from the real key whatever
    // stood there; in a key starting EsTc abcd, index 6 is the b and turns into a.
    wrong[6] = wrong[6] == u'a' ? u'b' : u'a';
    child(u"restoreKeyField"_s)->setProperty("text", wrong);
    // The field must be clear of the first error here, or the check after the next click could
    // pass on the old state.
    EXPECT_TRUE(restore->errorText().isEmpty()) << "typing clears the error";
    click(u"restoreWithKey"_s);
    ASSERT_TRUE(waitUntil(restore, &RecoveryKeyRestoreController::changed, [&] { return !restore->restoring(); }));
    EXPECT_EQ(restore->errorText(), u"Không thể khôi phục. Vui lòng kiểm tra lại thông tin và thử lại."_s);
    // The wrong key must not replace the stored one, and the page must stay open for another try.
    EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), key) << "the stored key stays";
    EXPECT_EQ(page()->objectName(), u"recoveryKeyRestoreScreen"_s);
    saveViewShot(view_.window(), u"recovery-key-restore-wrong"_s);

    // Line breaks and double blanks in the typed key do not matter.
    child(u"restoreKeyField"_s)->setProperty("text", u"\n "_s + QString(*key).replace(u' ', u"  \n"_s) + u" "_s);
    // The field now starts with a line break and a blank, and has two blanks and a line break
    // between groups: EsTc abcd is entered as a line break, a blank, EsTc, two blanks, a line
    // break, abcd and a blank. It must count as the same key.
    click(u"restoreWithKey"_s);
    ASSERT_TRUE(waitForLocation(u"/"_s));
    // The key is accepted although the backup holds no message keys yet, and the message says
    // both, so that the user does not expect old messages to be readable.
    EXPECT_EQ(takeSnackBarMessage(), u"Đã mở khoá bảo mật, nhưng bản sao lưu trên máy chủ chưa có khoá tin nhắn nào "
                                     u"— tin nhắn cũ vẫn chưa đọc được."_s);
    EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), key);
}

TEST_F(SecurityScreensTest, AFreshAccountIsLedFromTheStatusScreenThroughTheBootstrapToItsKey)
{
    const QString password = u"  bootstrap pw  "_s;
    signIn(u"dung"_s, password);
    navigate(u"/e2ee-setup"_s, true);
    auto* status = child<E2EEStatusController>(u"e2eeStatusController"_s);
    // Waits for both conditions, since a state read while loading is still on could change again.
    ASSERT_TRUE(waitUntil(status, &E2EEStatusController::changed,
                          [&] { return status->setupState() == u"needsSetup"_s && !status->loading(); }));
    settle();
    EXPECT_TRUE(shown(u"e2eeFirstDeviceView"_s));
    saveViewShot(view_.window(), u"e2ee-setup-first-device"_s);

    navigate(u"/security/cross-signing"_s, true);
    auto* bootstrap = child<BootstrapCrossSigningController>(u"bootstrapController"_s);
    // The form depends on how the account logs in, so nothing is typed before that has been found
    // out.
    ASSERT_TRUE(waitUntil(bootstrap, &BootstrapCrossSigningController::changed,
                          [&] { return !bootstrap->detectingLoginMethod(); }));
    EXPECT_TRUE(shown(u"bootstrapForm"_s));
    child(u"bootstrapPassword"_s)->setProperty("text", u"   "_s);
    click(u"bootstrapSetup"_s);
    EXPECT_EQ(takeSnackBarMessage(), u"Please enter your Matrix password for verification"_s);

    child(u"bootstrapPassword"_s)->setProperty("text", password);
    // Fetched again after the navigation, because the earlier pointer was taken on the status
    // screen. The key made by the bootstrap is read from this one.
    auto* form = child<E2EEStatusController>(u"e2eeStatusController"_s);
    click(u"bootstrapSetup"_s);
    // Two outcomes are accepted: the key comes directly, or the warning about replacing existing
    // keys comes first. The dialog is asked about once more after the wait, so that its opening
    // counts even if no changed signal went with it.
    ASSERT_TRUE(waitUntil(form, &E2EEStatusController::changed, [&] {
        return !form->recoveryKey().isEmpty() || dialogShown(u"bootstrapReplaceWarning"_s);
    }) || dialogShown(u"bootstrapReplaceWarning"_s));
    if (dialogShown(u"bootstrapReplaceWarning"_s))
        click(u"bootstrapResetAnyway"_s);
    ASSERT_TRUE(waitUntil(form, &E2EEStatusController::changed, [&] { return !form->recoveryKey().isEmpty(); }));
    settle();
    EXPECT_TRUE(shown(u"bootstrapKeyView"_s));
    EXPECT_EQ(text(u"bootstrapTitle"_s), u"Account Secured!"_s);
    // Done stays disabled until the user confirms that the key was saved; otherwise the page could
    // be left without a copy of it.
    EXPECT_FALSE(child<QQuickItem>(u"bootstrapDone"_s)->isEnabled());
    clickInWindow(u"bootstrapSavedConfirmed"_s);
    EXPECT_TRUE(child<QQuickItem>(u"bootstrapDone"_s)->isEnabled());
    saveViewShot(view_.window(), u"bootstrap-key"_s);
}

TEST_F(SecurityScreensTest, TheKeyOfASetUpCutShortAfterItsUploadsIsShownAgainUntilSavedNeverAskedFor)
{
    signIn(u"giang"_s, u"pw-cut-123"_s);
    // The set-up stops after the keys and the backup went up, before the backup's secret.
    refuseDevserverRequests(server_.url(), "/account_data/m.megolm_backup.v1",
                            {{"method", "PUT"}, {"errcode", "M_UNKNOWN"}, {"count", 1}});
    navigate(u"/recovery-key-setup"_s, true);
    auto* controller = child<RecoveryKeySetupController>(u"recoveryKeySetupController"_s);
    ASSERT_TRUE(waitUntil(controller, &RecoveryKeySetupController::changed, [&] { return !controller->generating(); }));
    EXPECT_TRUE(controller->generatedKey().isEmpty());
    clearDevserverRefusals(server_.url());
    // Keys are on the server by now. That is the state in which a set-up would normally ask about
    // replacing them, and it gives the missing dialog below its meaning.
    EXPECT_TRUE(awaitTask(crypto().accountMayHaveExistingKeys()));

    // Opened again, the screen finishes the set-up and shows its key: no question about existing keys.
    navigate(u"/"_s, false);
    navigate(u"/recovery-key-setup"_s, true);
    // The page was opened anew, so the controller from the first visit must not be used any more.
    controller = child<RecoveryKeySetupController>(u"recoveryKeySetupController"_s);
    ASSERT_TRUE(waitUntil(controller, &RecoveryKeySetupController::changed,
                          [&] { return !controller->generatedKey().isEmpty(); }));
    EXPECT_FALSE(dialogShown(u"replaceKeysDialog"_s));
    const QString key = controller->generatedKey();
    EXPECT_EQ(text(u"recoverySetupKey"_s), key);
    // Until the key is marked as saved, asking to finish the set-up yields the same key again and
    // not a new one, so a copy the user already made stays valid.
    EXPECT_EQ(awaitTask(crypto().finishUnfinishedKeySetup()), key);

    click(u"recoverySetupSaved"_s);
    click(u"recoverySetupContinue"_s);
    ASSERT_TRUE(waitForLocation(u"/"_s));
    EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), key);
    // Once the key is saved there is nothing left to finish, and the call returns no key. The gate
    // must agree and not ask this device to unlock.
    EXPECT_FALSE(awaitTask(crypto().finishUnfinishedKeySetup()));
    EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), core::EncryptionGateRequirement::alreadyUnlocked);
}

TEST_F(SecurityScreensTest, TheGateOfAFreshSignInOffersTheFirstKeyAndOpensItsSetup)
{
    // Switched on before the sign-in, because the sign-in is what leads to the prompt tested here.
    root_.setEncryptionGateEnabled(true);
    signIn(u"em"_s, u"pw-gate-123"_s);
    // The listener is looked up in the whole view, not on the page, as its dialog is too.
    auto* gate = qobject_cast<EncryptionSetupGateListener*>(view_.find(u"encryptionSetupGateListener"_s));
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(waitUntil(gate, &EncryptionSetupGateListener::promptRequested,
                          [&] { return dialogShownInWindow(u"encryptionGateDialog"_s); }));
    settle();
    EXPECT_EQ(findItem(view_.window().contentItem(), u"encryptionGateTitle"_s)->property("text").toString(),
              u"Thiết lập bảo mật lần đầu"_s);
    saveViewShot(view_.window(), u"encryption-gate"_s);
    clickInWindow(u"encryptionGatePrimaryButton"_s);
    ASSERT_TRUE(waitForLocation(u"/recovery-key-setup"_s));
}

TEST_F(SecurityScreensTest, ARequestOfAnotherDeviceOfTheAccountIsAskedAboutAndRejected)
{
    const QString password = u"pw-incoming-123"_s;
    signIn(u"giang"_s, password);
    auto* listener = qobject_cast<VerificationListener*>(view_.find(u"verificationListener"_s));
    ASSERT_NE(listener, nullptr);
    // A QPointer turns null when the controller is destroyed, so a dialog that has gone away shows
    // up as null in the check below and not as a dangling pointer.
    QPointer<IncomingVerificationDialogController> dialog;
    // Connected before the peer sends anything, so that the request cannot arrive unnoticed.
    QObject::connect(listener, &VerificationListener::dialogRequested,
                     [&](IncomingVerificationDialogController* shown) { dialog = shown; });
    // The peer is a separate process that logs in as the same user and addresses this app's own
    // device. That makes it a request between two devices of one account.
    const ProcessResult sent = runNioPeer({u"send-verification-requests"_s, server_.url().toString(),
                                           *service().userId(), password, *service().userId(),
                                           *service().deviceId(), u"1"_s});
    ASSERT_TRUE(nioPeerSucceeded(sent));
    // The peer prints the id of the device it logged in with, and the line end must go before it
    // can be compared. The dialog shows that id both as the name and as the ID.
    const QString nioDevice = QString::fromUtf8(sent.standardOutput).trimmed();
    ASSERT_TRUE(waitUntil(listener, &VerificationListener::dialogRequested,
                          [&] { return dialogShownInWindow(u"incomingVerificationDialog"_s); }));
    settle();
    EXPECT_EQ(findItem(view_.window().contentItem(), u"incomingVerificationDeviceName"_s)->property("text").toString(),
              nioDevice);
    EXPECT_EQ(findItem(view_.window().contentItem(), u"incomingVerificationDeviceId"_s)->property("text").toString(),
              u"ID: "_s + nioDevice);
    saveViewShot(view_.window(), u"incoming-verification"_s);
    ASSERT_NE(dialog, nullptr);
    // Empty means that the dialog has not closed yet, which a plain result value could not tell.
    std::optional<features::security::IncomingDialogResult> result;
    QObject::connect(dialog, &IncomingVerificationDialogController::finished,
                     [&](features::security::IncomingDialogResult closed) { result = closed; });
    // The request ended here as soon as the cancel went out: while the cancel
    // is under way the dialog's own checks leave it to the reject.
    auto* checks = dialog->findChild<QTimer*>();
    ASSERT_NE(checks, nullptr);
    int checksRun = 0;
    QObject::connect(checks, &QTimer::timeout, [&] { ++checksRun; });
    clickInWindow(u"incomingVerificationReject"_s);
    // Waits until the server really holds the cancel. From here to the release the reject is sent
    // but unanswered.
    ASSERT_EQ(awaitHeldAnswers(server_.url()), 1);
    // Taken after the hold began. If 3 checks had run by then, the wait below ends with the 4th,
    // which is sure to have run while the cancel was held. An early close ends that wait too, and
    // the next line then reports it.
    const int checksBeforeHeld = checksRun;
    ASSERT_TRUE(waitUntil(checks, &QTimer::timeout,
                          [&] { return checksRun > checksBeforeHeld || result.has_value(); }));
    EXPECT_FALSE(result.has_value()) << "closed while the cancel was under way";
    EXPECT_TRUE(dialog->busy());
    // Exactly one answer was held, and releasing it lets the reject finish. The dialog must then
    // report a rejection, not some other way of closing.
    EXPECT_EQ(releaseHeldAnswers(server_.url()), 1);
    ASSERT_TRUE(waitUntil(dialog.data(), &IncomingVerificationDialogController::changed,
                          [&] { return result.has_value(); }));
    EXPECT_EQ(result, features::security::IncomingDialogResult::rejected);
    settle();
    EXPECT_FALSE(dialogShownInWindow(u"incomingVerificationDialog"_s));
    // The request must also leave the queue's active place, not just the screen.
    EXPECT_FALSE(listener->queue().active().has_value());
}

} // namespace
} // namespace tessaly::testing
