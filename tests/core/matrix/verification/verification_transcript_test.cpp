#include "core/matrix/verification/verification_transcript.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(VerificationTranscriptTest, LibraryVerificationLinesShrinkToDirectionAndType)
{
    const struct {
        const char* line;
        std::optional<const char*> expected;
    } cases[] = {
        {R"([Key Verification] Received type m.key.verification.request: {"from_device":"ABCD"})",
         "[Key Verification] Received type m.key.verification.request"},
        {R"([Key Verification] Sending type m.key.verification.cancel: {"code":"m.user"})",
         "[Key Verification] Sending type m.key.verification.cancel"},
        {R"([Key Verification] Sending type m.key.verification.start: {"method: m.reciprocate.v1"})", std::nullopt},
        {R"([Key Verification] Received type m.key.verification.key: {"key":"x"})", std::nullopt},
        {R"([Key Verification] Received type m.key.verification.done: {} VERIFY-TRACE)", std::nullopt},
        {"[Key Verification] Received type m.key.verification.ready", std::nullopt},
        {"[Key Verification] Starting verification", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto result = VerificationTranscript::filterSdkVerificationLog(QString::fromUtf8(c.line));
        if (c.expected)
            EXPECT_EQ(result, QString::fromUtf8(*c.expected));
        else
            EXPECT_EQ(result, std::nullopt);
    }
}

TEST(VerificationTranscriptTest, WarningsLoseContentAndSensitiveValues)
{
    const struct {
        const char* line;
        const char* expected;
    } cases[] = {
        {R"(Bad event from @bob:hs content: {"ciphertext":"abc"})", "Bad event from @bob:hs content: [redacted]"},
        {"Mismatch mac: AAAA, commitment=BBBB}", "Mismatch mac: [redacted], commitment=[redacted]}"},
        {R"(upload {"access_token": "syt_abc", "password":"hunter2"})",
         R"(upload {"access_token": [redacted], "password":[redacted]})"},
        {"recovery_key=EsTc-1234 done", "recovery_[redacted] done"},
        {"sender curve25519 = q1w2e3, index [1, 2, 3]", "sender [redacted], index [redacted]"},
        {"blob QUJDREVGR0hJSktMTU5PUFFSU1RVVldY==  tail\n", "blob [redacted] tail"},
        {"monkeys: fine", "monkeys: fine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(VerificationTranscript::redactSdkWarning(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected));
    }
}

} // namespace
} // namespace tessaly::core
