/*
 * Drives runDeviceVerificationStart with scripted steps and checks how it ends: success, each kind
 * of failure, and a request that gets through after the deadline. FakeStart holds both the script
 * and the record of what happened. The callbacks from ops() read and write that object through its
 * address, so it has to outlive the run and any late continuation. The tests then compare the
 * failure kind, whether the send was reached and which verifications were cancelled.
 */
#include "core/security/device_verification_start.h"
#include "core/utils/shared_completion.h"
#include "tests/support/await_task.h"
#include "tests/support/next_turn.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using Failure = DeviceVerificationStartFailure;
using testing::awaitTask;

// A start over fake steps: the verification is a number, 0 standing for
// one without a transaction id.
struct FakeStart {
    // A rejected step throws VerificationSendRejected, which the start reports as olmUnavailable,
    // while the runtime_error of a failing step becomes sendFailed. A hanging step waits until a
    // test completes the gate.
    enum class Step { succeeds, fails, rejected, hangs };

    Step refresh = Step::succeeds;
    bool target = true;
    bool olm = true;
    Step send = Step::succeeds;
    int created = 7;
    // isCurrent turns false when the send begins.
    bool ownerLeavesDuringSend = false;

    bool current = true;
    bool sendArmed = false;
    bool sendCalled = false;
    std::vector<int> cancelled;
    // Copying a FakeStart copies this pointer, so the copy waits on the same gate as its source.
    std::shared_ptr<SharedCompletion> gate = std::make_shared<SharedCompletion>();

    // The parameters are taken by value because a coroutine outlives the call that made it: its
    // frame then owns a reference to the gate for as long as it waits.
    static QCoro::Task<void> stepTask(Step step, std::shared_ptr<SharedCompletion> gate)
    {
        if (step == Step::fails)
            throw std::runtime_error("step failed");
        if (step == Step::rejected)
            throw VerificationSendRejected();
        if (step == Step::hangs)
            co_await SharedCompletion::wait(gate);
    }

    static QCoro::Task<int> sendTask(FakeStart* self)
    {
        co_await stepTask(self->send, self->gate);
        co_return self->created;
    }

    DeviceVerificationStartOps<int> ops()
    {
        DeviceVerificationStartOps<int> ops;
        ops.userId = QStringLiteral("@an:hs");
        ops.deviceId = QStringLiteral("OTHER");
        // The hanging steps wait this long before the start gives up with a timeout.
        ops.deadline = 200ms;
        ops.refreshKeys = [this] { return stepTask(refresh, gate); };
        ops.hasTarget = [this] { return target; };
        ops.ensureOlmSession = [this]() -> QCoro::Task<bool> { co_return olm; };
        ops.sendRequest = [this] {
            sendCalled = true;
            // Read while the callback itself runs, so it captures the guard's binding at the
            // moment of sending. Without a binding, or with one for another user or device,
            // sendArmed stays false.
            const auto& binding = VerificationSendGuard::Zone::current();
            sendArmed = binding && binding->userId == QStringLiteral("@an:hs")
                && binding->deviceId == QStringLiteral("OTHER");
            // Changing the owner here lets a check made before the send pass. The change is found
            // only once verification 7 exists, which is why that one has to be cancelled.
            if (ownerLeavesDuringSend)
                current = false;
            return sendTask(this);
        };
        ops.transactionIdOf = [](const int& v) {
            return v ? std::optional<QString>(QString::number(v)) : std::nullopt;
        };
        ops.cancel = [this](const int& v) { cancelled.push_back(v); };
        ops.isCurrent = [this] { return current; };
        return ops;
    }
};

using Step = FakeStart::Step;

TEST(DeviceVerificationStartTest, EachFailureHasItsKindAndCancelsWhatWasCreated)
{
    struct Case {
        const char* name;
        FakeStart start;
        Failure failure;
        bool sendCalled;
        std::vector<int> cancelled;
    };
    // The last two columns follow from where the start stops. Failures before the send leave
    // sendCalled false, a send that throws or hangs has returned nothing to cancel, and the last
    // two rows did get a verification back, so it is cancelled even when it is 0.
    const Case cases[] = {
        {"owner already gone", {.current = false}, Failure::staleOwner, false, {}},
        {"key refresh hangs", {.refresh = Step::hangs}, Failure::timeout, false, {}},
        {"key refresh fails", {.refresh = Step::fails}, Failure::sendFailed, false, {}},
        {"target unknown after the refresh", {.target = false}, Failure::targetUnavailable, false, {}},
        {"no Olm session", {.olm = false}, Failure::olmUnavailable, false, {}},
        {"guard refused the request", {.send = Step::rejected}, Failure::olmUnavailable, true, {}},
        {"request send fails", {.send = Step::fails}, Failure::sendFailed, true, {}},
        {"request send hangs", {.send = Step::hangs}, Failure::timeout, true, {}},
        {"no transaction id", {.created = 0}, Failure::sendFailed, true, {0}},
        {"owner changed during the send", {.ownerLeavesDuringSend = true}, Failure::staleOwner, true, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const and ops() binds to an address, so the case runs on a local copy that
        // is still there when its records are compared.
        FakeStart start = c.start;
        try {
            awaitTask(runDeviceVerificationStart(start.ops()));
            ADD_FAILURE() << "the start succeeded";
        } catch (const DeviceVerificationStartException& error) {
            EXPECT_EQ(error.failure(), c.failure);
        }
        EXPECT_EQ(start.sendCalled, c.sendCalled);
        EXPECT_EQ(start.cancelled, c.cancelled);
    }
}

TEST(DeviceVerificationStartTest, SendsTheRequestWithTheGuardWatchingAndEndsALateOneQuietly)
{
    FakeStart start;
    EXPECT_EQ(awaitTask(runDeviceVerificationStart(start.ops())), 7);
    EXPECT_TRUE(start.sendArmed);
    EXPECT_TRUE(start.cancelled.empty());
    EXPECT_FALSE(VerificationSendGuard::isArmed());

    // The request only gets through after the deadline: the verification it made is ended.
    FakeStart late{.send = Step::hangs};
    EXPECT_THROW(awaitTask(runDeviceVerificationStart(late.ops())), DeviceVerificationStartException);
    EXPECT_TRUE(late.cancelled.empty());
    // Opening the gate lets the abandoned send return 7. The cancel is looked for only after the
    // queued calls have run, since the continuation may go through the event loop.
    late.gate->complete();
    testing::runQueuedCalls();
    EXPECT_EQ(late.cancelled, std::vector<int>{7});
}

TEST(DeviceVerificationStartTest, TheTextNamesTheKind)
{
    const std::pair<Failure, const char*> cases[] = {
        {Failure::staleOwner, "DeviceVerificationStartException(staleOwner)"},
        {Failure::timeout, "DeviceVerificationStartException(timeout)"},
        {Failure::targetUnavailable, "DeviceVerificationStartException(targetUnavailable)"},
        {Failure::olmUnavailable, "DeviceVerificationStartException(olmUnavailable)"},
        {Failure::sendFailed, "DeviceVerificationStartException(sendFailed)"},
    };
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    for (const auto& [failure, text] : cases)
        EXPECT_STREQ(DeviceVerificationStartException(failure).what(), text);
}

} // namespace
} // namespace tessaly::core
