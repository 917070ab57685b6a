/*
 * Runs the device list and the emoji verification page against a test homeserver, with a second
 * device of the same account at the other end where a test needs one: matrix-nio in its own
 * process, or a VerifyingDevice that receives requests and leaves them unanswered. A test signs
 * the devices in, reaches the page by navigation or through a start sent by nio, and then takes
 * the steps of both sides in turn, waiting on the controller's changed signal in between. Network
 * failures come from a SwitchableRelay that only the app signs in through.
 */
#include "features/security/screens/device_verification_emoji_controller.h"
#include "features/security/screens/device_verification_list_controller.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "platform/matrix/verification_manager.h"
#include "tests/features/security/security_screen_fixture.h"
#include "tests/features/security/switchable_relay.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/platform/matrix/verifying_device.h"
#include "tests/support/await_ceiling.h"

#include <QDateTime>
#include <QSignalSpy>

namespace tessaly::testing {
namespace {

using features::security::DeviceVerificationEmojiController;
using features::security::DeviceVerificationListController;
using platform::matrix::Json;
using platform::matrix::KeyVerification;
using State = platform::matrix::verification::VerificationState;
namespace cancel_code = platform::matrix::verification::cancel_code;

const QString kEmojiPassword = QStringLiteral("emoji-screen-pw-1");

// A fresh account whose other devices sign in before the app does, so that
// none of them raises a new-device alert over the pages.
class EmojiVerificationScreenTest : public SecurityScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the registration needs its server. A failed
        // registration ends the set-up, and the test body then does not run.
        SecurityScreenTest::SetUp();
        ASSERT_TRUE(registerDevserverAccount(server_.url(), user_.toStdString(), kEmojiPassword.toStdString()));
    }

    void TearDown() override
    {
        // The peer goes before the base is torn down, the reverse of the order of creation. In
        // tests that never signed nio in the pointer is null and this does nothing.
        nio_.reset();
        SecurityScreenTest::TearDown();
    }

    // The app signs in to the account, through `homeserver` when given.
    void signInApp(const QUrl& homeserver = {})
    {
        // An empty address means the test server itself. With a relay's address only the app's
        // traffic passes through the relay, so a test can cut the app off while the other devices
        // still reach the server.
        awaitTask(service().initialize());
        // The answer says whether to offer a restore, not whether the sign-in worked.
        awaitTask(service().loginWithPassword((homeserver.isEmpty() ? server_.url() : homeserver).toString(), user_,
                                              kEmojiPassword));
        ASSERT_TRUE(service().isLoggedIn());
        showSignedInApp();
    }

    // This and appDevice dereference values that exist only once the app is signed in, so neither
    // may be called before signInApp has succeeded.
    std::string userId() const { return service().userId()->toStdString(); }
    std::string appDevice() const { return *service().client().deviceId(); }

    // matrix-nio as another device of the account.
    void signInNio()
    {
        // A peer that cannot run fails the test with the reason given; it does not skip it.
        const auto unavailable = peerUnavailable(PeerProgram::nio);
        ASSERT_FALSE(unavailable) << *unavailable;
        nio_ = std::make_unique<E2eePeer>(PeerProgram::nio);
        const Json login = nio_->run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                      {"user", user_.toStdString()}, {"password", kEmojiPassword.toStdString()},
                                      {"store", nioStore_.path().toStdString()}});
        ASSERT_TRUE(ok(login));
        // Kept because the card names, the page locations and the trust checks are all built from
        // this id.
        nioDevice_ = login.value("device_id", std::string());
    }

    // nio and the app, both signed in, know each other's device keys.
    void introduceNio()
    {
        // Nio first waits until it knows one device of the user, then the app reads the account's
        // device keys again. The command needs userId(), so the app has to be signed in by now.
        ASSERT_TRUE(ok(nio_->run({{"command", "await_devices"}, {"user", userId()}, {"count", 1}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
        awaitTask(core::MatrixCryptoService::instance().refreshOwnDeviceKeys());
    }

    void signInWithNio(const QUrl& homeserver = {})
    {
        // A failed ASSERT returns only from the helper it stands in. The wrapper makes this
        // function stop too, so no step runs on a sign-in that failed.
        ASSERT_NO_FATAL_FAILURE(signInNio());
        ASSERT_NO_FATAL_FAILURE(signInApp(homeserver));
        ASSERT_NO_FATAL_FAILURE(introduceNio());
    }

    // What nio cannot send of the request flow by itself.
    Json byHand(const char* event, const std::string& transaction) const
    {
        // Only builds the command; the caller passes it to nio's run. The tests use it for "ready"
        // and "done", the steps before and after the emoji exchange.
        return {{"command", "send_by_hand"}, {"event", event}, {"user", userId()}, {"device_id", appDevice()},
                {"transaction_id", transaction}};
    }

    // The request this device sent last.
    static KeyVerification* ourRequest()
    {
        KeyVerification* found = nullptr;
        // The loop does not stop at the first match, so the last one in the manager's order wins.
        // With no request of ours the result is null.
        for (KeyVerification* verification : service().client().verification()->verifications())
            if (verification->weStarted())
                found = verification;
        return found;
    }

    // The device list, once loaded.
    DeviceVerificationListController* openDeviceList()
    {
        navigate(QStringLiteral("/security/device-verification"), true);
        auto* list = child<DeviceVerificationListController>(QStringLiteral("deviceListController"));
        // Loaded means only that loading has ended: a list that failed is returned too, with its
        // error text set. A missing controller makes the condition false before it is used, and
        // the caller gets null.
        const bool loaded =
            list && waitUntil(list, &DeviceVerificationListController::changed, [&] { return !list->loading(); });
        EXPECT_TRUE(loaded);
        return loaded ? list : nullptr;
    }

    DeviceVerificationEmojiController* emojiScreen()
    {
        // The page has to be built before its controller can be found. Callers check for null,
        // which is what they get when another page is showing.
        settle();
        return child<DeviceVerificationEmojiController>(QStringLiteral("emojiVerificationController"));
    }

    static bool showsContent(DeviceVerificationEmojiController* controller, const QString& content)
    {
        return waitUntil(controller, &DeviceVerificationEmojiController::changed,
                         [&] { return controller->content() == content; });
    }

    // Their start reaches the app's dialog, which is accepted; the emoji screen follows it.
    DeviceVerificationEmojiController* acceptNiosStart(std::string& transaction)
    {
        // Nio sends the start without a request before it. The transaction id is handed out
        // through the parameter even when a later step fails and null is returned.
        const Json started = nio_->run({{"command", "start_sas"}, {"user", userId()}, {"device_id", appDevice()}});
        EXPECT_TRUE(ok(started));
        transaction = started.value("transaction_id", std::string());
        // The dialog belongs to no page and has no controller here to listen to, so its accept
        // button is polled for until the ceiling.
        const bool asked =
            QTest::qWaitFor([&] { return shownAnywhere(QStringLiteral("incomingVerificationAccept")); }, tessaly::testing::kAwaitCeilingMs);
        EXPECT_TRUE(asked);
        if (!asked)
            return nullptr;
        clickAnywhere(QStringLiteral("incomingVerificationAccept"));
        if (!waitForLocation(QStringLiteral("/device-verification")))
            return nullptr;
        return emojiScreen();
    }

    static QStringList symbols(const QVariantList& emoji)
    {
        // The order is kept, so comparing two such lists checks the position of each emoji as well
        // as the set.
        QStringList shown;
        for (const QVariant& each : emoji)
            shown << each.toMap().value(QStringLiteral("symbol")).toString();
        return shown;
    }

    QStringList niosEmoji(const std::string& transaction)
    {
        const Json shown = nio_->run({{"command", "sas_shown"}, {"transaction_id", transaction}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}});
        EXPECT_TRUE(ok(shown));
        QStringList theirs;
        // Each entry of nio's answer is itself a list, and its first element is the symbol. An
        // answer without emoji gives an empty list, which cannot equal the seven of the app.
        for (const Json& emoji : shown.value("emoji", Json::array()))
            theirs << QString::fromStdString(emoji.at(0).get<std::string>());
        return theirs;
    }

    std::string niosCancel(const std::string& transaction)
    {
        // Returns the code as it arrived at nio, so the check covers what was really sent and not
        // just what the app shows. It is empty when the answer holds none.
        const Json cancel = nio_->run({{"command", "await_cancel"}, {"transaction_id", transaction}, {"timeout", tessaly::testing::kAwaitCeilingSeconds}});
        EXPECT_TRUE(ok(cancel));
        return cancel.value("code", std::string());
    }

    bool appTrusts(const std::string& deviceId) const
    {
        // Asks the app's encryption machine directly, so trust is checked apart from what the page
        // claims.
        return service().client().encryption()->machine().isDeviceTrusted(userId(), deviceId);
    }

    // GoogleTest builds a new fixture for each test, so each one gets its own account and never
    // sees devices left by another.
    const QString user_ = QString::fromStdString(uniqueLocalpart("emojiscreen"));
    // Declared before nio_ and therefore destroyed after it, so the store folder outlasts the peer
    // that uses it.
    QTemporaryDir nioStore_;
    std::unique_ptr<E2eePeer> nio_;
    std::string nioDevice_;
    // Added to the emoji screen's clock; the screen may read it until it is gone.
    long long clockOffset_ = 0;
};

TEST_F(EmojiVerificationScreenTest, NioIsPickedFromTheListAndVerifiedByEmoji)
{
    ASSERT_NO_FATAL_FAILURE(signInWithNio());
    ASSERT_NE(openDeviceList(), nullptr);
    const QString cardName = QStringLiteral("deviceCard_") + QString::fromStdString(nioDevice_);
    // The object name of a card ends in its device id: a device "ABC" has the card
    // "deviceCard_ABC". Finding it shows that the list holds nio's device.
    QQuickItem* card = anywhere(cardName);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    QQuickItem* name = view_.findItem(QStringLiteral("deviceCardName"), card);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("nio e2ee peer"));
    shot(QStringLiteral("verification-device-list"));

    clickAnywhere(cardName);
    const QString location = QStringLiteral("/verify-device/") + QString::fromStdString(nioDevice_);
    ASSERT_TRUE(waitForLocation(location));
    auto* controller = emojiScreen();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->deviceId(), QString::fromStdString(nioDevice_));
    // The waiting message is awaited first, since ourRequest below finds nothing until the request
    // has been made.
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed,
                          [&] { return controller->message() == QStringLiteral("Đang chờ thiết bị kia phản hồi..."); }))
        << controller->message().toStdString();
    EXPECT_EQ(controller->phase(), QStringLiteral("waitingPeer"));
    KeyVerification* ours = ourRequest();
    ASSERT_NE(ours, nullptr);

    // nio offers only the emoji: the screen asks for them by itself.
    ASSERT_TRUE(ok(nio_->run(byHand("ready", ours->id()))));
    // The app has chosen emoji and started the exchange, so nio's part is to accept.
    ASSERT_TRUE(ok(nio_->run({{"command", "accept_sas"}, {"transaction_id", ours->id()}})));
    // Both conditions are needed, as the symbols are compared next and must be complete. There are
    // seven because the Matrix emoji method takes 42 bits and spends 6 on each emoji.
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed,
                          [&] { return controller->content() == QStringLiteral("comparing") &&
                                       controller->emoji().size() == 7; }))
        << controller->content().toStdString() << " " << controller->message().toStdString();
    EXPECT_EQ(symbols(controller->emoji()), niosEmoji(ours->id()));
    settle();
    shot(QStringLiteral("verification-emoji-compare"));

    // Nio confirms first, then the app, and nio's "done" is sent by hand. Success is awaited only
    // after all three.
    ASSERT_TRUE(ok(nio_->run({{"command", "confirm_sas"}, {"transaction_id", ours->id()}})));
    click(QStringLiteral("emojiConfirm"));
    ASSERT_TRUE(ok(nio_->run(byHand("done", ours->id()))));
    ASSERT_TRUE(showsContent(controller, QStringLiteral("success"))) << controller->message().toStdString();
    EXPECT_FALSE(controller->cancelShown());
    EXPECT_FALSE(controller->scannedTheirCode());
    // Trust is checked on both sides: here in the app, and below by nio for the app's device.
    EXPECT_TRUE(appTrusts(nioDevice_));
    EXPECT_TRUE(ok(nio_->run({{"command", "await_verified"}, {"user", userId()}, {"device_id", appDevice()},
                             {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
    settle();
    shot(QStringLiteral("verification-emoji-success"));

    click(QStringLiteral("emojiFinish"));
    EXPECT_TRUE(waitForLocation(QStringLiteral("/security/device-verification")));
}

TEST_F(EmojiVerificationScreenTest, AMismatchWithNiosRequestShowsItWasCancelled)
{
    ASSERT_NO_FATAL_FAILURE(signInWithNio());
    std::string transaction;
    auto* controller = acceptNiosStart(transaction);
    ASSERT_NE(controller, nullptr);
    // Seven emoji are awaited rather than the content alone, so the comparison with nio's list
    // does not run on an empty one.
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed,
                          [&] { return controller->emoji().size() == 7; }));
    EXPECT_EQ(controller->content(), QStringLiteral("comparing"));
    EXPECT_EQ(symbols(controller->emoji()), niosEmoji(transaction));

    // Once the mismatch went out, the page says the user cancelled, not that it failed.
    click(QStringLiteral("emojiDeny"));
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed,
                          [&] { return controller->message() == QStringLiteral("Verification cancelled"); }))
        << controller->message().toStdString();
    EXPECT_EQ(controller->content(), QStringLiteral("error"));
    EXPECT_EQ(text(QStringLiteral("emojiErrorTitle")), QStringLiteral("Xác thực không thành công"));
    // Opened for their request, without a device id: nothing to retry.
    EXPECT_FALSE(shown(QStringLiteral("emojiRetry")));
    EXPECT_TRUE(shown(QStringLiteral("emojiBack")));
    settle();
    shot(QStringLiteral("verification-emoji-mismatch"));
    // Although the page speaks of a cancellation, nio must receive the code for emoji that do not
    // match, not the one for a user who cancelled.
    EXPECT_EQ(niosCancel(transaction), cancel_code::mismatchedSas);
    EXPECT_FALSE(appTrusts(nioDevice_));

    click(QStringLiteral("emojiBack"));
    // The page was opened over start_ by the accepted dialog, so going back leads there and not to
    // the device list.
    EXPECT_TRUE(waitForLocation(start_));
}

TEST_F(EmojiVerificationScreenTest, CancelTellsNioAndClosesThePage)
{
    ASSERT_NO_FATAL_FAILURE(signInWithNio());
    std::string transaction;
    auto* controller = acceptNiosStart(transaction);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(showsContent(controller, QStringLiteral("comparing")));
    // The button must be offered at this stage, or the click below would have nothing to hit.
    ASSERT_TRUE(controller->cancelShown());

    click(QStringLiteral("emojiCancel"));
    EXPECT_TRUE(waitForLocation(start_));
    // Leaving by the cancel button sends the plain user code, unlike the mismatch above.
    EXPECT_EQ(niosCancel(transaction), cancel_code::user);
    EXPECT_FALSE(appTrusts(nioDevice_));
}

TEST_F(EmojiVerificationScreenTest, AFailedConfirmationSaysSoAndOffersOnlyTheWayBack)
{
    SwitchableRelay relay(server_.url());
    // Only the app goes through the relay. Nio keeps its direct connection to the server.
    ASSERT_NO_FATAL_FAILURE(signInWithNio(relay.url()));
    std::string transaction;
    auto* controller = acceptNiosStart(transaction);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(showsContent(controller, QStringLiteral("comparing")));

    // Cut only now, when the emoji are showing, so that the exchange before it succeeds and the
    // confirmation is the one step that fails.
    relay.setCut(true);
    click(QStringLiteral("emojiConfirm"));
    ASSERT_TRUE(showsContent(controller, QStringLiteral("error")));
    relay.setCut(false);
    EXPECT_EQ(controller->message(), QStringLiteral("Không thể xác nhận mã Emoji. Vui lòng thử lại."));
    // The verification still waits for the emoji: there is nothing to start again.
    EXPECT_FALSE(controller->retryOffered());
    EXPECT_FALSE(shown(QStringLiteral("emojiRetry")));
    EXPECT_TRUE(shown(QStringLiteral("emojiBack")));
    settle();
    shot(QStringLiteral("verification-emoji-confirm-failed"));
}

TEST_F(EmojiVerificationScreenTest, AStartThatFailsSaysSoAndOffersARetry)
{
    // No other device has signed in to this fresh account, so the list holds nothing to verify and
    // shows its empty state, which must not be mistaken for an error.
    ASSERT_NO_FATAL_FAILURE(signInApp());
    // With no other device the list has nothing to verify.
    ASSERT_NE(openDeviceList(), nullptr);
    EXPECT_TRUE(shown(QStringLiteral("deviceListAllVerified")));
    EXPECT_EQ(text(QStringLiteral("deviceListAllVerifiedTitle")), QStringLiteral("Tất cả thiết bị đã xác minh"));
    EXPECT_FALSE(shown(QStringLiteral("deviceListError")));
    settle();
    shot(QStringLiteral("verification-device-list-empty"));

    // The account has no device with this id, so the page opens but the start of the verification
    // fails.
    navigate(QStringLiteral("/verify-device/NOSUCHDEVICE"), true);
    auto* controller = emojiScreen();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(showsContent(controller, QStringLiteral("error")));
    EXPECT_EQ(controller->message(), QStringLiteral("Không thể bắt đầu xác minh. Vui lòng thử lại."));
    EXPECT_TRUE(shown(QStringLiteral("emojiRetry")));
    EXPECT_TRUE(shown(QStringLiteral("emojiBack")));
    settle();
    shot(QStringLiteral("verification-emoji-start-failed"));

    click(QStringLiteral("emojiRetry"));
    // The content was "error" before the click as well, so waiting for it would prove nothing. The
    // end of the retry is seen from busy instead.
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed, [&] { return !controller->busy(); }));
    EXPECT_EQ(controller->content(), QStringLiteral("error"));
    EXPECT_EQ(controller->message(), QStringLiteral("Không thể bắt đầu xác minh. Vui lòng thử lại."));
}

// Another device of ours that never answers: the long hint, then the
// expiry, then a new request.
TEST_F(EmojiVerificationScreenTest, AnUnansweredRequestHintsThenExpiresAndIsAskedAgain)
{
    // Signed in before the app and synced only when the test says so, which is why the request
    // stays unanswered.
    VerifyingDevice old(server_.url(), user_.toStdString(), kEmojiPassword.toStdString());
    ASSERT_NO_FATAL_FAILURE(signInApp());
    // Without the device's keys the app could not address a verification to it.
    awaitTask(core::MatrixCryptoService::instance().refreshOwnDeviceKeys());
    navigate(QStringLiteral("/verify-device/") + QString::fromStdString(old.deviceId()), true);
    auto* controller = emojiScreen();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed,
                          [&] { return controller->message() == QStringLiteral("Đang chờ thiết bị kia phản hồi..."); }));
    ASSERT_TRUE(old.syncUntil([&] { return old.incoming() != nullptr; }));
    // The id is kept so that the request sent after the retry can be told from this one.
    const std::string first = old.incoming()->id();

    // Shortens the wait for the hint to 50 milliseconds, so the test need not sit through the
    // normal delay.
    controller->setWaitingHintDelay(std::chrono::milliseconds(50));
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed,
                          [&] { return controller->waitingHintVisible(); }));
    EXPECT_TRUE(controller->message().startsWith(QStringLiteral("Chưa nhận được phản hồi.")));
    // Two line breaks, so the hint is laid out in three lines.
    EXPECT_EQ(controller->message().count(u'\n'), 2);
    settle();
    shot(QStringLiteral("verification-emoji-waiting-hint"));

    // Ten minutes on, the poll shows the expiry without a word from the library.
    clockOffset_ = 600'000;
    // The function reads clockOffset_ on each call, so changing the member later moves the clock
    // without setting it again. The 600,000 milliseconds are 10 times 60 seconds.
    controller->setClock([this] { return QDateTime::currentMSecsSinceEpoch() + clockOffset_; });
    ASSERT_TRUE(showsContent(controller, QStringLiteral("error")));
    EXPECT_EQ(controller->message(), QStringLiteral("Yêu cầu đã hết hạn. Thiết bị chưa được xác minh."));
    EXPECT_FALSE(controller->waitingHintVisible());
    settle();
    shot(QStringLiteral("verification-emoji-expired"));

    click(QStringLiteral("emojiRetry"));
    // Left in place, the offset would keep the clock ten minutes ahead, the distance at which the
    // first request was shown as expired.
    clockOffset_ = 0;
    // The first request may still be the one held, so a different id is required, and incoming()
    // is checked for null before its id is read.
    ASSERT_TRUE(old.syncUntil([&] { return old.incoming() && old.incoming()->id() != first; }));
    // "loading" alone would also match while the new request is still being sent. With busy false
    // as well, the page is waiting for the other device.
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationEmojiController::changed,
                          [&] { return controller->content() == QStringLiteral("loading") && !controller->busy(); }));
    EXPECT_EQ(controller->phase(), QStringLiteral("waitingPeer"));
    EXPECT_EQ(controller->message(), QStringLiteral("Đang chờ thiết bị kia phản hồi..."));
}

TEST_F(EmojiVerificationScreenTest, TheDeviceListShowsAFailedLoadAndRecoversOnRetry)
{
    VerifyingDevice old(server_.url(), user_.toStdString(), kEmojiPassword.toStdString());
    SwitchableRelay relay(server_.url());
    // The app goes through the relay, while the other device signed in directly and is untouched
    // by the cut.
    ASSERT_NO_FATAL_FAILURE(signInApp(relay.url()));
    const QString cardName = QStringLiteral("deviceCard_") + QString::fromStdString(old.deviceId());
    auto* list = openDeviceList();
    ASSERT_NE(list, nullptr);
    // Two devices are signed in, this one and the app, yet there is one row: the app's own device
    // is not listed.
    ASSERT_EQ(list->devices().size(), 1);
    const QVariantMap row = list->devices().front().toMap();
    EXPECT_EQ(row.value(QStringLiteral("displayName")).toString(), QStringLiteral("verifying device"));
    EXPECT_EQ(row.value(QStringLiteral("icon")).toString(), QStringLiteral("devices"));
    EXPECT_TRUE(shownAnywhere(cardName));
    // The page is left so that the next visit reads the list afresh. The old controller is not
    // used after this; list is assigned anew below.
    router_->pop();
    settle();

    // The network is gone when the list is read again: an error, never "all verified".
    relay.setCut(true);
    // Comes back with a controller although the load fails, since openDeviceList waits only for
    // loading to end.
    list = openDeviceList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->errorText().startsWith(QStringLiteral("Không thể tải danh sách thiết bị: ")))
        << list->errorText().toStdString();
    EXPECT_FALSE(shown(QStringLiteral("deviceListAllVerified")));
    EXPECT_FALSE(shown(QStringLiteral("deviceList")));
    EXPECT_TRUE(shown(QStringLiteral("deviceListError")));
    EXPECT_TRUE(shown(QStringLiteral("deviceListRetry")));
    settle();
    shot(QStringLiteral("verification-device-list-failed"));

    relay.setCut(false);
    click(QStringLiteral("deviceListRetry"));
    ASSERT_TRUE(waitUntil(list, &DeviceVerificationListController::changed, [&] { return !list->loading(); }));
    // The retry has to clear the old error as well as bring the row back.
    EXPECT_TRUE(list->errorText().isEmpty());
    EXPECT_EQ(list->devices().size(), 1);
    ASSERT_TRUE(shownAnywhere(cardName));
    settle();
    shot(QStringLiteral("verification-device-list-retried"));

    // A device without an id opens nothing; a card opens the emoji verification of its device.
    QSignalSpy opened(list, &DeviceVerificationListController::verificationRequested);
    list->startVerification(QString());
    EXPECT_EQ(opened.count(), 0);
    clickAnywhere(cardName);
    ASSERT_TRUE(waitForLocation(QStringLiteral("/verify-device/") + QString::fromStdString(old.deviceId())));
    auto* controller = emojiScreen();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->deviceId(), QString::fromStdString(old.deviceId()));
    // Opening the page is enough to send the request: it reaches the other device without a
    // further click.
    EXPECT_TRUE(old.syncUntil([&] { return old.incoming() != nullptr; }));
}

} // namespace
} // namespace tessaly::testing
