/*
 * Exercises the check that stands in front of encrypted to-device sends during a verification. A
 * VerificationSendBinding names the target user and device and is made current either by a
 * Zone::Scope or for the length of a run call. requiresCheck, allows and accepted take no binding
 * argument and work on the current one. allows notes the paths it has checked in the binding, and
 * accepted later consults those notes before it marks a resumed binding as delivered.
 */
#include "core/matrix/verification_send_guard.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

constexpr char encryptedPath[] = "/_matrix/client/v3/sendToDevice/m.room.encrypted/txn1";

// Each call makes a fresh binding, so checkedPaths and delivered do not carry over from one case
// to the next. The user and device match the ones in the good body below.
std::shared_ptr<VerificationSendBinding> readyBinding()
{
    auto binding = std::make_shared<VerificationSendBinding>();
    binding->userId = QStringLiteral("@bob:hs.example");
    binding->deviceId = QStringLiteral("BOBDEVICE");
    binding->isCurrent = [] { return true; };
    return binding;
}

// With no binding in force even an encrypted send goes unchecked, and a body of {} is let through.
TEST(VerificationSendGuardTest, ChecksEncryptedToDeviceSendsOnlyInsideABinding)
{
    EXPECT_FALSE(VerificationSendGuard::requiresCheck(QString::fromLatin1(encryptedPath)));
    EXPECT_TRUE(VerificationSendGuard::allows(QString::fromLatin1(encryptedPath), QStringLiteral("{}")));

    // Declared only after the two unguarded checks, because the binding applies from here to the
    // end of the test.
    const VerificationSendGuard::Zone::Scope scope(readyBinding());
    struct Case {
        const char* path;
        bool checked;
    };
    // The client prefix and its version may vary or be absent, but exactly one non-empty
    // transaction part must follow the event type. The mXroomXencrypted row would match if the
    // dots were treated as wildcards.
    const Case cases[] = {
        {encryptedPath, true},
        {"/sendToDevice/m.room.encrypted/txn1", true},
        {"/_matrix/client/r0/sendToDevice/m.room.encrypted/txn1", true},
        {"/_matrix/client/v3/sendToDevice/m.key.verification.request/txn1", false},
        {"/_matrix/client/v3/sendToDevice/m.room.encrypted/", false},
        {"/_matrix/client/v3/sendToDevice/m.room.encrypted/txn1/more", false},
        {"/_matrix/client/v3/sendToDevice/mXroomXencrypted/txn1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerificationSendGuard::requiresCheck(QString::fromLatin1(c.path)), c.checked) << c.path;
}

// allowed is the verdict, and checked tells whether the path was noted in the binding. The two are
// independent: an empty ciphertext is refused, yet its path is still noted.
TEST(VerificationSendGuardTest, AllowsOnlyMessagesWithCiphertextForTheTarget)
{
    const QString good = QStringLiteral(
        R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{"curve":{"type":0,"body":"AwogAA"}}}}}})");
    const QString otherDevice = QStringLiteral(
        R"({"messages":{"@bob:hs.example":{"OTHER":{"ciphertext":{"curve":{"type":0,"body":"AwogAA"}}}}}})");
    const QString otherUser = QStringLiteral(
        R"({"messages":{"@eve:hs.example":{"BOBDEVICE":{"ciphertext":{"curve":{"type":0,"body":"AwogAA"}}}}}})");
    struct Case {
        const char* name;
        QString body;
        bool allowSends;
        bool current;
        bool resumed;
        bool allowed;
        bool checked;
    };
    // A closed binding, an owner that is no longer current and a body that is not JSON are refused
    // without the path being noted. Resuming loosens one thing only: a message to another device
    // of the same user passes, though unnoted. A message to another user stays refused even then.
    const Case cases[] = {
        {"ciphertext present", good, true, true, false, true, true},
        {"binding closed", good, false, true, false, false, false},
        {"owner no longer current", good, true, false, false, false, false},
        {"empty ciphertext", QStringLiteral(R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{}}}}})"),
         true, true, false, false, true},
        {"empty body",
         QStringLiteral(R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{"c":{"body":""}}}}}})"), true,
         true, false, false, true},
        {"other device, resumed", otherDevice, true, true, true, true, false},
        {"other device", otherDevice, true, true, false, false, true},
        {"other user only", otherUser, true, true, false, false, true},
        {"other user only, resumed", otherUser, true, true, true, false, true},
        {"not JSON", QStringLiteral("{messages"), true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto binding = readyBinding();
        binding->allowSends = c.allowSends;
        binding->isCurrent = [&c] { return c.current; };
        binding->resumed = c.resumed;
        // The binding is current only while the lambda runs, so allows has to be called inside it.
        const bool allowed = VerificationSendGuard::run(
            binding, [&c] { return VerificationSendGuard::allows(QString::fromLatin1(encryptedPath), c.body); });
        EXPECT_EQ(allowed, c.allowed);
        EXPECT_EQ(binding->checkedPaths.contains(QString::fromLatin1(encryptedPath)), c.checked);
    }
    // No binding may remain in force once run has returned.
    EXPECT_FALSE(VerificationSendGuard::isArmed());
}

TEST(VerificationSendGuardTest, SuccessfulEncryptedSendMarksTheBindingDelivered)
{
    struct Case {
        const char* name;
        const char* path;
        int status;
        bool resumed;
        bool delivered;
    };
    // Delivery needs the encrypted path and a success status. A resumed binding also needs that
    // path in checkedPaths, which is why its 200 does not count here.
    const Case cases[] = {
        {"accepted", encryptedPath, 200, false, true},
        {"rejected by the server", encryptedPath, 500, false, false},
        {"another event type", "/_matrix/client/v3/sendToDevice/m.key.verification.start/txn1", 200, false, false},
        {"resumed, path never checked", encryptedPath, 200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto binding = readyBinding();
        binding->resumed = c.resumed;
        const VerificationSendGuard::Zone::Scope scope(binding);
        VerificationSendGuard::accepted(QString::fromLatin1(c.path), c.status);
        EXPECT_EQ(binding->delivered, c.delivered);
    }
    // Once checked, the path counts.
    auto binding = readyBinding();
    binding->resumed = true;
    // Puts in by hand the entry that a checked allows call would have left.
    binding->checkedPaths.insert(QString::fromLatin1(encryptedPath));
    const VerificationSendGuard::Zone::Scope scope(binding);
    // 204 shows that success is not limited to status 200.
    VerificationSendGuard::accepted(QString::fromLatin1(encryptedPath), 204);
    EXPECT_TRUE(binding->delivered);
}

} // namespace
} // namespace tessaly::core
