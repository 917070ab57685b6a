/*
 * Drives device verification through the process-wide crypto service against a running test
 * homeserver, with a second, library-level device of the same account at the other end. Each test
 * registers a user, which signs the singleton service in, adds devices to that account, and then
 * checks the verification it gets together with the service's active and unfinished flags. The
 * start deadline and the clock are settings of the singleton and outlive a test, so TearDown puts
 * them back. Where a test waits for a signal, it subscribes before the action that raises it, as
 * the signal could otherwise pass unseen.
 */
#include "core/matrix/matrix_service.h"
#include "core/security/device_verification_start.h"
#include "core/security/matrix_crypto_service.h"
#include "platform/http/http_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/verification_manager.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/platform/matrix/verifying_device.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using Failure = DeviceVerificationStartFailure;
using platform::matrix::KeyVerification;
using platform::matrix::verification::VerificationState;
using testing::awaitTask;

// MatrixService::instance() signed in against the devserver, and other
// devices of the same account at the library level.
class CryptoVerificationDevserverTest : public ::testing::Test {
protected:
    // An empty URL counts as a server that did not come up. A fatal failure in SetUp makes gtest
    // skip the test body, so nothing below has to cope with a missing server.
    void SetUp() override { ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString(); }

    // Runs even when an assertion ended the test early, so neither the 0 ms deadline nor a shifted
    // clock leaks into the next test.
    void TearDown() override
    {
        crypto().setVerificationStartDeadline(20s);
        crypto().setVerificationClock([] { return QDateTime::currentMSecsSinceEpoch(); });
    }

    static MatrixService& service() { return MatrixService::instance(); }
    static MatrixCryptoService& crypto() { return MatrixCryptoService::instance(); }
    // Derived from the localpart, so further devices can log in to an account knowing nothing but
    // its name.
    static std::string password(const std::string& localpart) { return "pw-" + localpart; }

    std::string registerUser(const char* name)
    {
        const std::string localpart = testing::uniqueLocalpart(name);
        // Subscribed before registration starts, because the device check may finish while
        // registerAccount is still being awaited.
        auto checked = testing::nextEmission(&service(), &MatrixService::ownDeviceChecked);
        awaitTask(service().initialize());
        awaitTask(service().registerAccount(server_.url().toString(), QString::fromStdString(localpart),
                                            QString::fromStdString(password(localpart))));
        EXPECT_TRUE(awaitTask(std::move(checked)));
        return localpart;
    }

    // Another device of the account, once the server lists its keys.
    std::unique_ptr<testing::VerifyingDevice> otherDevice(const std::string& localpart)
    {
        auto device = std::make_unique<testing::VerifyingDevice>(server_.url(), localpart, password(localpart));
        // The device waits for its own entry to come back from the server. A start aimed at a
        // device without listed keys ends as targetUnavailable, which would spoil the tests that
        // need a reachable one.
        EXPECT_TRUE(device->syncUntil([&] { return device->knowsDevice(device->userId(), device->deviceId()); }));
        return device;
    }

    // A device of the account that signed in but never uploaded keys.
    std::string keylessDevice(const std::string& localpart)
    {
        platform::http::HttpClient http;
        platform::matrix::MatrixApi api(http, server_.url());
        // A password login is enough for the server to create a device and return its id. No
        // encryption client is attached here, so no key upload follows.
        return awaitTask(api.loginWithPassword(localpart, password(localpart))).deviceId;
    }

    // Asks the signed-in client's own Olm machine, not the other device's. The user id is
    // dereferenced unchecked, so call it after registerUser.
    static bool hasOlmSession(const std::string& deviceId)
    {
        platform::matrix::MatrixClient& client = service().client();
        return client.encryption()->machine().hasOlmSession(*client.userId(), deviceId);
    }

    // Turns the typed exception into a value the case table can compare. An empty result means the
    // start succeeded; an exception of another type passes through and fails the test.
    static std::optional<Failure> failureOf(QString deviceId)
    {
        try {
            awaitTask(crypto().startDeviceVerification(std::move(deviceId)));
        } catch (const DeviceVerificationStartException& error) {
            return error.failure();
        }
        return std::nullopt;
    }

    // Members are destroyed in reverse order, so the sandbox goes first, while the server object
    // still exists.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
};

TEST_F(CryptoVerificationDevserverTest, TheRequestReachesTheOtherDeviceOverAFreshOlmSession)
{
    const std::string an = registerUser("an");
    const auto device = otherDevice(an);
    testing::VerifyingDevice& other = *device;
    // Establishes the starting point: without it, the later check for a session could pass on one
    // that was there all along.
    ASSERT_FALSE(hasOlmSession(other.deviceId()));

    // Two starts of the same device join.
    const QString target = QString::fromStdString(other.deviceId());
    // Both tasks are created before either is awaited, so the second call arrives while the first
    // start is still under way.
    QCoro::Task<QPointer<KeyVerification>> first = crypto().startDeviceVerification(target);
    QCoro::Task<QPointer<KeyVerification>> second = crypto().startDeviceVerification(target);
    // Checked before any await: a start already counts as active while it has no verification to
    // hand out.
    EXPECT_TRUE(crypto().hasActiveVerification(service().client()));
    const QPointer<KeyVerification> started = awaitTask(std::move(first));
    ASSERT_TRUE(started);
    // Compares object pointers, so the joined start must yield the very same verification and not
    // a second one for the same device.
    EXPECT_EQ(awaitTask(std::move(second)), started);
    EXPECT_TRUE(hasOlmSession(other.deviceId()));
    EXPECT_EQ(started->otherDeviceId(), other.deviceId());

    // incoming() is null until the request arrives, hence the check before the id is read. The
    // matching id ties the request to this start.
    ASSERT_TRUE(other.syncUntil([&] { return other.incoming() && other.incoming()->id() == started->id(); }));
    EXPECT_EQ(other.incoming()->state(), VerificationState::askAccept);
    EXPECT_TRUE(crypto().hasActiveVerification(service().client()));
    EXPECT_TRUE(crypto().hasUnfinishedVerification(service().client()));

    // After it was cancelled it no longer counts.
    awaitTask(started->cancel());
    EXPECT_FALSE(crypto().hasActiveVerification(service().client()));
    EXPECT_FALSE(crypto().hasUnfinishedVerification(service().client()));

    // A new start of the same device starts afresh.
    const QPointer<KeyVerification> again = awaitTask(crypto().startDeviceVerification(target));
    ASSERT_TRUE(again);
    // A different id shows that the cancelled verification was not handed out again.
    EXPECT_NE(again->id(), started->id());
}

TEST_F(CryptoVerificationDevserverTest, AnIncomingRequestCountsWhileItRuns)
{
    const std::string an = registerUser("an");
    const auto other = otherDevice(an);
    platform::matrix::MatrixClient& client = service().client();
    const std::string ours = *client.deviceId();
    EXPECT_FALSE(crypto().hasActiveVerification(client));
    // The other device must have learned of this client's device before it can address a request
    // to it.
    ASSERT_TRUE(other->syncUntil([&] { return other->knowsDevice(other->userId(), ours); }));

    auto arrived = testing::nextValue<KeyVerification*>(client.verification(),
                                                        &platform::matrix::VerificationManager::requestReceived);
    // Two objects stand for one verification: request is the other device's end, and incoming is
    // the end that this client builds when the message arrives.
    KeyVerification* request = awaitTask(other->verification().requestOwnDevices(ours));
    const std::optional<KeyVerification*> incoming = awaitTask(std::move(arrived));
    ASSERT_TRUE(incoming);
    EXPECT_TRUE(crypto().hasActiveVerification(client));

    // The cancellation travels through the server, so the local end changes some time after
    // cancel() returns.
    auto ended = testing::nextEmission(*incoming, &KeyVerification::changed);
    awaitTask(request->cancel());
    ASSERT_TRUE(awaitTask(std::move(ended)));
    // A cancellation by the other side shows up here as the error state.
    EXPECT_EQ((*incoming)->state(), VerificationState::error);
    EXPECT_FALSE(crypto().hasActiveVerification(client));
}

TEST_F(CryptoVerificationDevserverTest, EachStartFailureHasItsKind)
{
    const std::string an = registerUser("an");
    const auto silent = otherDevice(an);
    const std::string keyless = keylessDevice(an);
    struct Case {
        const char* name;
        QString deviceId;
        std::chrono::milliseconds deadline;
        Failure failure;
    };
    // The first four targets fail by themselves, well within 20 s, so a timeout cannot be mistaken
    // for their result. The last one is a reachable device with keys, so the 0 ms deadline is what
    // makes it fail.
    const Case cases[] = {
        {"this device", *service().deviceId(), 20s, Failure::targetUnavailable},
        {"no device id", QString(), 20s, Failure::targetUnavailable},
        {"unknown device", QStringLiteral("NOSUCHDEVICE"), 20s, Failure::targetUnavailable},
        {"device without keys", QString::fromStdString(keyless), 20s, Failure::targetUnavailable},
        {"deadline passed", QString::fromStdString(silent->deviceId()), 0ms, Failure::timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crypto().setVerificationStartDeadline(c.deadline);
        EXPECT_EQ(failureOf(c.deviceId), c.failure);
        // A failed start must leave nothing tracked. All cases share one login, so a leftover
        // would also distort the next one.
        EXPECT_FALSE(crypto().hasActiveVerification(service().client()));
    }
    // The last case left the deadline at 0 ms, which could turn the next failure into a timeout.
    crypto().setVerificationStartDeadline(20s);
    try {
        awaitTask(crypto().startDeviceVerification(QStringLiteral("NOSUCHDEVICE")));
    } catch (const std::exception& error) {
        // The text names the kind of failure but leaves out the device id that was asked for.
        EXPECT_STREQ(error.what(), "DeviceVerificationStartException(targetUnavailable)");
    }
}

TEST_F(CryptoVerificationDevserverTest, TrackingEndsWithTheIdleWindowAndWithTheAccount)
{
    const std::string an = registerUser("an");
    const auto device = otherDevice(an);
    testing::VerifyingDevice& other = *device;
    const QPointer<KeyVerification> started =
        awaitTask(crypto().startDeviceVerification(QString::fromStdString(other.deviceId())));
    ASSERT_TRUE(started);
    EXPECT_TRUE(crypto().hasActiveVerification(service().client()));

    // Idle for more than ten minutes: unfinished, yet no longer active.
    const long long later = QDateTime::currentMSecsSinceEpoch() + 601'000;
    // Ten minutes are 600,000 ms, so 601,000 lies one second past the window. The clock stands
    // still at that value.
    crypto().setVerificationClock([later] { return later; });
    EXPECT_TRUE(crypto().hasUnfinishedVerification(service().client()));
    EXPECT_FALSE(crypto().hasActiveVerification(service().client()));
    // Real time returns before the next start, so that one is not measured against the shifted
    // clock.
    crypto().setVerificationClock([] { return QDateTime::currentMSecsSinceEpoch(); });

    // The next account never sees the previous one's verification.
    const QPointer<KeyVerification> again =
        awaitTask(crypto().startDeviceVerification(QString::fromStdString(other.deviceId())));
    ASSERT_TRUE(again);
    EXPECT_TRUE(crypto().hasActiveVerification(service().client()));
    // The new client may reuse the freed one's address; the generation tells them apart.
    const int previousGeneration = service().sessionGeneration();
    awaitTask(service().logout());
    // Signs the same singleton in again with a new account on the same server. A verification left
    // over from the first account would show in the two flags below.
    registerUser("binh");
    ASSERT_NE(service().sessionGeneration(), previousGeneration);
    EXPECT_FALSE(crypto().hasActiveVerification(service().client()));
    EXPECT_FALSE(crypto().hasUnfinishedVerification(service().client()));
}

} // namespace
} // namespace tessaly::core
