/*
 * Pins the decisions behind the security screens without a server or a window: which text an error
 * gets, which recovery keys are accepted, how devices are ordered, what is shared, and where the
 * gate after login leads. Most tests pass values to plain functions and compare the results, some
 * of them row by row from a table. The gate is a coroutine, so it runs against a scripted host
 * that answers its prompts and records its screens, with a check that returns, throws or sleeps.
 */
#include "features/security/models/other_device_list.h"
#include "features/security/models/recovery_key_setup_failure.h"
#include "features/security/providers/post_login_encryption_gate.h"
#include "features/security/screens/recovery_key_display_controller.h"
#include "features/security/screens/recovery_key_restore_controller.h"
#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

namespace tessaly::features::security {
namespace {

using namespace Qt::StringLiterals;
using core::EncryptionGateRequirement;
using testing::awaitTask;

TEST(RecoveryKeySetupFailureTest, EachErrorGetsItsTextsAndOnlyExistingStorageForcesTheReset)
{
    // The first two fields go in, the last two are expected to come out.
    struct Case {
        QString error;
        bool forceReset;
        QString snackBar;
        bool requiresForceReset;
    };
    // The fallback for errors that are empty or too long to show.
    const QString general = u"Không thể tạo khóa bảo mật SSSS từ máy chủ Matrix."_s;
    // Markers are found anywhere in the text, and the special ones must win: UIA_INVALID_PASSWORD
    // also contains "password" and would otherwise get the general password text. The reset is
    // required in two rows, where the caller had already asked for it and where storage exists.
    // The last rows probe the limit: with the leading "Key backup setup failed: Bad state: "
    // removed, 99 characters are still shown, while 100 give the general text.
    const Case cases[] = {
        {u"Key backup setup failed: Exception: UIA_INVALID_PASSWORD: x (M_FORBIDDEN)"_s, false,
         u"Mật khẩu tài khoản không đúng. Vui lòng kiểm tra và nhập lại."_s, false},
        {u"Cross-signing setup failed: UIA_SSO_REQUIRED: stages={m.login.sso}"_s, true,
         u"Tài khoản đăng nhập SSO cần xác thực lại hoặc dùng khóa phục hồi cũ."_s, true},
        {u"Key backup setup failed: Existing SSSS found. Please restore instead of creating new."_s, false,
         u"Tài khoản đã có khóa bảo mật trên máy chủ. Cần xác nhận mật khẩu để đặt lại khóa mới."_s, true},
        {u"UIA_UNSUPPORTED_STAGE: stages={m.login.email}"_s, false,
         u"Máy chủ yêu cầu xác thực mật khẩu tài khoản để tạo khóa bảo mật mới."_s, false},
        // "uia" in lower case alone is no marker, but "Password" in any case is.
        {u"uia went wrong"_s, false, u"Không thể tạo khóa: uia went wrong"_s, false},
        {u"uia wants the Password"_s, false, u"Máy chủ yêu cầu xác thực mật khẩu tài khoản để tạo khóa bảo mật mới."_s,
         false},
        {u"Key backup setup failed: Bad state: "_s + QString(99, u'x'), false, u"Không thể tạo khóa: "_s + QString(99, u'x'),
         false},
        {u"Key backup setup failed: Bad state: "_s + QString(100, u'x'), false, general, false},
        {u""_s, false, general, false},
    };
    for (const Case& c : cases) {
        // Names the failing row by its error text, as the checks in the loop are the same for
        // each.
        SCOPED_TRACE(c.error.toStdString());
        const RecoveryKeySetupFailure failure = classifyRecoveryKeySetupFailure(c.error, c.forceReset);
        EXPECT_EQ(failure.snackBarMessage, c.snackBar);
        EXPECT_EQ(failure.requiresForceReset, c.requiresForceReset);
        // In each row another try with the password is offered and some hint is given; the wording
        // of the hint is left open.
        EXPECT_TRUE(failure.canRetryWithPassword);
        EXPECT_FALSE(failure.inlineHint.isEmpty());
    }
}

TEST(RecoveryKeyRestoreTest, KeysAreNormalisedAndNeedTwentyFourCharactersBesideBlanksAndHyphens)
{
    // Tabs, line breaks and double blanks each shrink to one blank and the ends are trimmed, while
    // upper and lower case stay as typed.
    EXPECT_EQ(RecoveryKeyRestoreController::normalizeRecoveryKey(u"  EsTc\tabcd\n\nEFGH  ijkl "_s),
              u"EsTc abcd EFGH ijkl"_s);
    const QString twentyFour = u"EsTc-abcd efgh-ijkl mnop-qrst"_s;
    EXPECT_TRUE(RecoveryKeyRestoreController::isValidKey(twentyFour));
    // Dropping the last letter leaves 23 that count. The added hyphens and blanks bring the string
    // to 33 characters, but they do not count, so it is still too short.
    EXPECT_FALSE(RecoveryKeyRestoreController::isValidKey(twentyFour.chopped(1) + u"- - -"_s));
}

TEST(OtherDeviceListTest, NewestFirstThenVerifiedThenById)
{
    // A's local time of 100 gives way to the server's 900, which puts it before B with 500. C and
    // D are both verified with 100, so their ids decide.
    const std::vector<core::OwnDeviceKeys> devices{
        {.deviceId = u"B"_s, .verified = false, .lastActiveMs = 500},
        {.deviceId = u"C"_s, .verified = true, .lastActiveMs = 100},
        {.deviceId = u"A"_s, .verified = false, .lastActiveMs = 100},
        {.deviceId = u"D"_s, .verified = true, .lastActiveMs = 100},
    };
    // The server knows A alone; the other three have to get by with their local data.
    QHash<QString, platform::matrix::DeviceInfo> server;
    server.insert(u"A"_s, {.deviceId = "A", .displayName = "Laptop", .lastSeenIp = "10.0.0.2", .lastSeenTs = 900});
    const auto rows = orderOtherDevices(devices, server);
    QStringList order;
    for (const auto& row : rows)
        order << row.deviceId;
    EXPECT_EQ(order, (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(rows[0].displayName, u"Laptop"_s);
    EXPECT_EQ(rows[0].lastSeenIp, u"10.0.0.2"_s);
    // A device the server does not list is named by its id.
    EXPECT_EQ(rows[1].displayName, u"B"_s);
    // The server's time is what this field shows: B's local 500 counts for the order but is not
    // passed off as a last visit.
    EXPECT_EQ(rows[1].lastSeenMs, 0);
}

TEST(RecoveryKeyDisplayTest, TheShareTextHoldsTheKeyBetweenItsTwoLinesAndTheMaskIsEightGroups)
{
    // The key stands unchanged on a line of its own, followed by a blank line, so it can be picked
    // out of the message.
    EXPECT_EQ(RecoveryKeyDisplayController::shareText(u"EsTc abcd"_s),
              u"Khóa khôi phục Tessaly@Orvex của tôi:\nEsTc abcd\n\n(Lưu trữ an toàn, không chia sẻ cho người khác)"_s);
    // Eight parts mean seven hyphens, and 32 dots over them make four to a group on average.
    EXPECT_EQ(RecoveryKeyDisplayController::kMask.split(u'-').size(), 8);
    EXPECT_EQ(RecoveryKeyDisplayController::kMask.count(u'•'), 32);
    EXPECT_EQ(RecoveryKeyDisplayController::kShareSubject, u"Tessaly E2EE Recovery Key"_s);
}

// The gate's dialogs answered from a script, its screens recorded.
class ScriptedGateHost : public EncryptionGateHost {
public:
    // The same answer serves each prompt; no value stands for a dialog closed without a choice.
    std::optional<int> answer;
    bool stillMounted = true;
    QStringList prompts;
    QStringList pushed;

    bool mounted() const override { return stillMounted; }
    QCoro::Task<std::optional<int>> prompt(EncryptionGatePrompt prompt) override
    {
        // Two names are enough here: whatever is not setupNew is recorded as restoreExisting.
        prompts << (prompt == EncryptionGatePrompt::setupNew ? u"setupNew"_s : u"restoreExisting"_s);
        co_return answer;
    }
    void push(const QString& location) override { pushed << location; }
};

// The requirement is captured by value because the lambda outlives this call. A coroutine reads
// its captures from the lambda object, so the returned check must live until its task has
// finished; in the tests it does, as the whole statement waits for the gate.
EncryptionGateCheck answering(EncryptionGateRequirement requirement)
{
    return [requirement]() -> QCoro::Task<EncryptionGateRequirement> { co_return requirement; };
}

TEST(PostLoginEncryptionGateTest, EachRequirementAndChoiceLeadsToItsScreen)
{
    struct Case {
        EncryptionGateRequirement requirement;
        std::optional<int> answer;
        EncryptionGateOutcome outcome;
        QStringList prompts;
        QStringList pushed;
    };
    // Answer 0 postpones, 1 takes the main way, and 2 and 3 are further ways of the restore
    // prompt. The first and last rows carry an answer that would lead elsewhere if it were asked
    // for: the empty prompt lists show that it is not.
    const Case cases[] = {
        {EncryptionGateRequirement::alreadyUnlocked, 1, EncryptionGateOutcome::skipped, {}, {}},
        {EncryptionGateRequirement::needsSetup, 1, EncryptionGateOutcome::navigated, {u"setupNew"_s},
         {u"/recovery-key-setup"_s}},
        {EncryptionGateRequirement::needsSetup, 0, EncryptionGateOutcome::postponed, {u"setupNew"_s}, {}},
        // Closed by the system without a choice.
        {EncryptionGateRequirement::needsSetup, std::nullopt, EncryptionGateOutcome::postponed, {u"setupNew"_s}, {}},
        {EncryptionGateRequirement::needsRestore, 1, EncryptionGateOutcome::navigated, {u"restoreExisting"_s},
         {u"/recovery-key-restore"_s}},
        {EncryptionGateRequirement::needsRestore, 2, EncryptionGateOutcome::navigated, {u"restoreExisting"_s},
         {u"/recovery-key-restore?tab=devices"_s}},
        {EncryptionGateRequirement::needsRestore, 3, EncryptionGateOutcome::navigated, {u"restoreExisting"_s},
         {u"/recovery-key-setup"_s}},
        {EncryptionGateRequirement::needsRestore, 0, EncryptionGateOutcome::postponed, {u"restoreExisting"_s}, {}},
        // An unsaved key of this device is shown again without a question.
        {EncryptionGateRequirement::needsKeySaved, 0, EncryptionGateOutcome::navigated, {}, {u"/recovery-key-setup"_s}},
    };
    for (const Case& c : cases) {
        // Packs the row into one number: requirement 2 with answer 3 gives 23, and without an
        // answer 19, which no answer from 0 to 3 can produce.
        SCOPED_TRACE(static_cast<int>(c.requirement) * 10 + c.answer.value_or(-1));
        // A new host for each row, since the recorded prompts and screens would otherwise add up.
        ScriptedGateHost host;
        host.answer = c.answer;
        EXPECT_EQ(awaitTask(runPostLoginEncryptionGate(host, answering(c.requirement))), c.outcome);
        EXPECT_EQ(host.prompts, c.prompts);
        EXPECT_EQ(host.pushed, c.pushed);
    }
}

TEST(PostLoginEncryptionGateTest, AFailedOrSlowCheckIsUndeterminedAndAGoneContextShowsNothing)
{
    ScriptedGateHost host;
    const EncryptionGateCheck failing = []() -> QCoro::Task<EncryptionGateRequirement> {
        throw std::runtime_error("offline");
        // Not reached, but it makes the lambda a coroutine: the exception then travels in the task
        // instead of being thrown by the call itself.
        co_return EncryptionGateRequirement::needsSetup;
    };
    EXPECT_EQ(awaitTask(runPostLoginEncryptionGate(host, failing)), EncryptionGateOutcome::undetermined);
    const EncryptionGateCheck slow = []() -> QCoro::Task<EncryptionGateRequirement> {
        co_await QCoro::sleepFor(std::chrono::seconds(5));
        co_return EncryptionGateRequirement::needsSetup;
    };
    // The check would take five seconds and the gate is allowed 50 milliseconds, so it gives up
    // and must not act on needsSetup.
    EXPECT_EQ(awaitTask(runPostLoginEncryptionGate(host, slow, std::chrono::milliseconds(50))),
              EncryptionGateOutcome::undetermined);
    // needsSetup would normally bring up a prompt; with the context gone the gate has to stop
    // before asking.
    host.stillMounted = false;
    EXPECT_EQ(awaitTask(runPostLoginEncryptionGate(host, answering(EncryptionGateRequirement::needsSetup))),
              EncryptionGateOutcome::skipped);
    // One host served all three runs, so this also covers the failed and the slow check.
    EXPECT_TRUE(host.prompts.isEmpty());
}

} // namespace
} // namespace tessaly::features::security
