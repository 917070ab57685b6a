#include "core/matrix/verification_send_guard.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

constexpr char encryptedPath[] = "/_matrix/client/v3/sendToDevice/m.room.encrypted/txn1";

std::shared_ptr<VerificationSendBinding> readyBinding()
{
    auto binding = std::make_shared<VerificationSendBinding>();
    binding->targetUserId = QStringLiteral("@bob:hs.example");
    binding->targetDeviceId = QStringLiteral("BOBDEVICE");
    binding->armed = true;
    binding->isReady = [] { return true; };
    return binding;
}

TEST(VerificationSendGuardTest, ChecksEncryptedToDeviceSendsOnlyInsideABinding)
{
    EXPECT_FALSE(VerificationSendGuard::requiresCheck(QString::fromLatin1(encryptedPath)));
    EXPECT_TRUE(VerificationSendGuard::allows(QString::fromLatin1(encryptedPath), QStringLiteral("{}")));

    const VerificationSendGuard::Zone::Scope scope(readyBinding());
    struct Case {
        const char* path;
        bool checked;
    };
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

TEST(VerificationSendGuardTest, AllowsOnlyMessagesWithCiphertextForTheTarget)
{
    const QString good = QStringLiteral(
        R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{"curve":{"type":0,"body":"AwogAA"}}}}}})");
    const QString otherDevice = QStringLiteral(
        R"({"messages":{"@bob:hs.example":{"OTHER":{"ciphertext":{"curve":{"type":0,"body":"AwogAA"}}}}}})");
    struct Case {
        const char* name;
        QString body;
        bool armed;
        bool ready;
        bool limitToTargetDevice;
        bool allowed;
        bool attempted;
    };
    const Case cases[] = {
        {"ciphertext present", good, true, true, false, true, true},
        {"not armed", good, false, true, false, false, false},
        {"not ready", good, true, false, false, false, false},
        {"empty ciphertext", QStringLiteral(R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{}}}}})"),
         true, true, false, false, true},
        {"empty body",
         QStringLiteral(R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{"c":{"body":""}}}}}})"), true,
         true, false, false, true},
        {"other device, limited", otherDevice, true, true, true, true, false},
        {"other device, not limited", otherDevice, true, true, false, false, true},
        {"not JSON", QStringLiteral("{messages"), true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto binding = readyBinding();
        binding->armed = c.armed;
        binding->isReady = [&c] { return c.ready; };
        binding->limitToTargetDevice = c.limitToTargetDevice;
        const VerificationSendGuard::Zone::Scope scope(binding);
        EXPECT_EQ(VerificationSendGuard::allows(QString::fromLatin1(encryptedPath), c.body), c.allowed);
        EXPECT_EQ(binding->attemptedPaths.contains(QString::fromLatin1(encryptedPath)), c.attempted);
    }
}

TEST(VerificationSendGuardTest, SuccessfulEncryptedSendMarksTheBindingDelivered)
{
    struct Case {
        const char* name;
        const char* path;
        int status;
        bool limitToAttemptedPaths;
        bool delivered;
    };
    const Case cases[] = {
        {"accepted", encryptedPath, 200, false, true},
        {"rejected by the server", encryptedPath, 500, false, false},
        {"another event type", "/_matrix/client/v3/sendToDevice/m.key.verification.start/txn1", 200, false, false},
        {"path never checked", encryptedPath, 200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto binding = readyBinding();
        binding->limitToAttemptedPaths = c.limitToAttemptedPaths;
        const VerificationSendGuard::Zone::Scope scope(binding);
        VerificationSendGuard::accepted(QString::fromLatin1(c.path), c.status);
        EXPECT_EQ(binding->delivered, c.delivered);
    }
    // Once checked, the path counts.
    auto binding = readyBinding();
    binding->limitToAttemptedPaths = true;
    binding->attemptedPaths.insert(QString::fromLatin1(encryptedPath));
    const VerificationSendGuard::Zone::Scope scope(binding);
    VerificationSendGuard::accepted(QString::fromLatin1(encryptedPath), 204);
    EXPECT_TRUE(binding->delivered);
}

} // namespace
} // namespace tessaly::core
