#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/security/verification_coordinator.h"
#include "features/security/widgets/verification_listener.h"
#include "platform/matrix/verification_manager.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

namespace tessaly::features::security {
namespace {

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using platform::matrix::verification::VerificationState;
using testing::awaitTask;
using testing::ProcessResult;
using testing::runNioPeer;

// The listener over the process's session, signed in to a devserver; nio
// plays the account's other device and another user.
class VerificationListenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        url_ = server_.url().toString();
    }

    void TearDown() override
    {
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    static core::MatrixService& session() { return core::MatrixService::instance(); }

    QString signInNewUser(const std::string& name)
    {
        const QString user = QString::fromStdString(testing::uniqueLocalpart(name));
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(url_, user, password_));
        EXPECT_NE(session().client().verification(), nullptr);
        return user;
    }

    // Runs the nio step on a worker while this thread's client keeps syncing.
    static ProcessResult runNioAlongside(QStringList arguments)
    {
        return awaitTask(nioOnWorker(std::move(arguments)));
    }

    static QCoro::Task<ProcessResult> nioOnWorker(QStringList arguments)
    {
        QFuture<ProcessResult> run = QtConcurrent::run([arguments] { return runNioPeer(arguments); });
        const ProcessResult result = co_await run;
        co_return result;
    }

    // Until the condition holds, checked after each sync of the client and
    // every half second; false when the ceiling passes first.
    static bool untilSynced(const std::function<bool()>& done)
    {
        return testing::waitUntil(&session().client(), &platform::matrix::MatrixClient::synced, done,
                                  testing::kAwaitCeiling, 500ms);
    }

    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    QString url_;
    const QString password_ = u" listener pw "_s;
};

TEST_F(VerificationListenerTest, OneDialogAndThreeWaitingTheNextIsCancelledAndOtherUsersAndOldAccountsAreIgnored)
{
    const QString user = signInNewUser("listen");
    const QString userId = *session().userId();
    const QString deviceId = *session().deviceId();
    VerificationListener listener(session(), core::MatrixCryptoService::instance());
    listener.setNavigatorReady(true);
    listener.componentComplete();
    QList<QPointer<IncomingVerificationDialogController>> dialogs;
    QObject::connect(&listener, &VerificationListener::dialogRequested,
                     [&](IncomingVerificationDialogController* dialog) { dialogs << dialog; });

    // Another user asks first: it reaches the client and is not shown.
    const QString stranger = QString::fromStdString(testing::uniqueLocalpart("stranger"));
    ASSERT_FALSE(testing::registerPeerAccount(url_, stranger, u"pw-stranger"_s).isEmpty());
    ASSERT_TRUE(testing::nioPeerSucceeded(runNioPeer(
        {u"send-verification-requests"_s, url_, stranger, u"pw-stranger"_s, userId, deviceId, u"1"_s})));

    // One of our other devices asks: its dialog shows.
    const ProcessResult first = runNioAlongside(
        {u"send-verification-requests"_s, url_, user, password_, userId, deviceId, u"1"_s});
    ASSERT_TRUE(testing::nioPeerSucceeded(first));
    const QString firstDevice = QString::fromUtf8(first.standardOutput).trimmed();
    ASSERT_TRUE(untilSynced([&] { return !dialogs.isEmpty(); }));

    // Another asks four times while it is open: the fourth finds three waiting.
    const ProcessResult more = runNioAlongside({u"send-verification-requests"_s, url_, user, password_, userId,
                                                deviceId, u"4"_s, u"--expect-code"_s, u"m.timeout"_s});
    ASSERT_TRUE(testing::nioPeerSucceeded(more));
    const QStringList lines = QString::fromUtf8(more.standardOutput).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const QString secondDevice = lines.first().trimmed();
    EXPECT_EQ(lines.mid(1), QStringList{u"cancelled nio-request-"_s + secondDevice + u"-3"_s});

    ASSERT_TRUE(untilSynced([&] { return listener.queue().pendingCount() == 3U; }));
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first()->deviceLabel(), firstDevice);
    const auto verifications = session().client().verification()->verifications();
    EXPECT_TRUE(std::any_of(verifications.begin(), verifications.end(), [&](auto* request) {
        return QString::fromStdString(request->otherUserId()).startsWith(u"@"_s + stranger + u":"_s);
    })) << "the stranger's request never arrived";

    // A dialog of a client that is no longer the session's does nothing on accept.
    auto* active = listener.queue().active()->request.data();
    ASSERT_NE(active, nullptr);
    IncomingVerificationDialogController stale(std::make_shared<core::VerificationCoordinator>(active), firstDevice,
                                               [] { return false; }, [] { return true; });
    std::optional<IncomingDialogResult> staleResult;
    QObject::connect(&stale, &IncomingVerificationDialogController::finished,
                     [&](IncomingDialogResult result) { staleResult = result; });
    stale.accept();
    EXPECT_EQ(staleResult, IncomingDialogResult::aborted);
    EXPECT_EQ(active->state(), VerificationState::askAccept);

    // Idle for 600 s: the expiry notice, and closing it sends nothing.
    const long long later = QDateTime::currentMSecsSinceEpoch() + 601'000;
    IncomingVerificationDialogController expiring(std::make_shared<core::VerificationCoordinator>(active), firstDevice,
                                                  [] { return true; }, [] { return true; }, [later] { return later; });
    ASSERT_TRUE(awaitTask(testing::nextEmission(&expiring, &IncomingVerificationDialogController::changed)));
    EXPECT_TRUE(expiring.expired());
    EXPECT_EQ(expiring.message(), u"Yêu cầu đã hết hạn. Thiết bị chưa được xác minh."_s);
    expiring.reject();
    EXPECT_EQ(active->state(), VerificationState::askAccept);

    // The account goes: the open dialog closes itself and the waiting requests are dropped.
    std::optional<IncomingDialogResult> shownResult;
    QObject::connect(dialogs.first(), &IncomingVerificationDialogController::finished,
                     [&](IncomingDialogResult result) { shownResult = result; });
    awaitTask(session().logout());
    EXPECT_EQ(listener.queue().pendingCount(), 0U);
    if (!shownResult)
        awaitTask(testing::nextEmission(dialogs.first().data(), &IncomingVerificationDialogController::finished));
    EXPECT_EQ(shownResult, IncomingDialogResult::aborted);

    // The next account sees nothing of the previous one.
    signInNewUser("next");
    ASSERT_TRUE(awaitTask(testing::nextEmission(&session().client(), &platform::matrix::MatrixClient::synced)));
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(listener.queue().pendingCount(), 0U);
}

} // namespace
} // namespace tessaly::features::security
