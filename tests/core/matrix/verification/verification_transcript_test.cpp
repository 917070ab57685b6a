/*
 * Checks that what verification writes to the log stays useful without exposing keys, codes or
 * user text. Library log lines go through a filter or a redactor that returns the new text
 * directly, while the record functions write to AppLogService, from which traceLines reads back
 * the entries tagged VERIFY-TRACE. That log is shared by the whole process, so each traced case
 * clears it before recording. The last test uses secrets that contain spaces, where stopping at
 * the first word would leak the rest.
 */
#include "core/matrix/verification/verification_transcript.h"

#include "core/services/app_log_service.h"
#include "platform/matrix/crypto/recovery_key.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

// A kept line ends just before the colon that introduces the JSON, so the content never gets
// through. The nullopt rows are lines that yield nothing: a start whose content names
// m.reciprocate.v1, a key event, a line already carrying VERIFY-TRACE, a type with no content
// behind it, and a line with no event type.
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

// A labelled value ends at a comma or closing brace, so mac and commitment are replaced separately
// and the brace stays. For recovery_key the match starts at key and runs to the end of the line,
// taking done with it. A curve25519 label disappears along with its value, and so does a bracketed
// number list. In the blob row the double space and the trailing newline are tidied as well. The
// word monkeys shows that key inside a longer word is no label.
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
        {"recovery_key=EsTc-1234 done", "recovery_[redacted]"},
        {"sender curve25519 = q1w2e3, index [1, 2, 3]", "sender [redacted], index [redacted]"},
        {"blob QUJDREVGR0hJSktMTU5PUFFSU1RVVldY==  tail\n", "blob [redacted] tail"},
        {"monkeys: fine", "monkeys: fine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(VerificationTranscript::redactSdkWarning(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected));
    }
}

// Puts the level name in front of each message, so a trace line written at another level than INFO
// fails the comparison too.
QStringList traceLines()
{
    QStringList lines;
    for (const LogEntry& entry : AppLogService::logs())
        if (entry.tag() == QStringLiteral("VERIFY-TRACE"))
            lines.append(logLevelName(entry.level()) + QLatin1Char(' ') + entry.message());
    return lines;
}

// Each case records one or more events and compares the complete set of trace lines, so an extra
// field or an extra line fails as well as a missing one.
TEST(VerificationTranscriptTest, TraceLinesHoldNoKeyMaterial)
{
    using Json = nlohmann::ordered_json;
    const QString alice = QStringLiteral("@alice:example.org");
    const std::string curveKey = "q1w2e3r4t5y6u7i8o9p0a1s2d3f4g5h6j7k8l9z0x1c";
    const struct {
        const char* name;
        std::function<void()> record;
        // Expected messages without their level, separated by newlines when a case records several
        // events. nullopt means that nothing may be logged.
        std::optional<const char*> line;
    } cases[] = {
        {"start",
         [&] {
             // Identifiers are cut and marked with an ellipsis: the transaction to 12 characters,
             // the device to 4 and the sender to @a, without its server. The key agreement list is
             // not logged.
             VerificationTranscript::recordToDevice(
                 Json{{"transaction_id", "0123456789abcdef"}, {"from_device", "ABCDEFGHI"}, {"method", "m.sas.v1"},
                      {"key_agreement_protocols", {"curve25519-hkdf-sha256"}}},
                 alice, QStringLiteral("m.key.verification.start"));
         },
         "event=start tx=0123456789ab\u2026 device=ABCD\u2026 sender=@a\u2026 method=sas"},
        {"ready",
         [&] {
             // Five methods come out as two names: qr appears once however many QR methods are
             // offered, and org.x is left out. The sender @b is short enough to need no ellipsis.
             VerificationTranscript::recordToDevice(
                 Json{{"methods", {"m.sas.v1", "m.qr_code.show.v1", "m.qr_code.scan.v1", "m.reciprocate.v1", "org.x"}}},
                 QStringLiteral("@b:hs"), QStringLiteral("m.key.verification.ready"));
         },
         "event=ready sender=@b methods=sas,qr"},
        {"key and MAC events name only themselves",
         [&] {
             // The curve key sits in fields with plain names such as key, commitment, mac and
             // keys; none of them may reach the line.
             VerificationTranscript::recordToDevice(Json{{"key", curveKey}, {"commitment", curveKey}}, alice,
                                                    QStringLiteral("m.key.verification.key"));
             VerificationTranscript::recordToDevice(Json{{"mac", {{"ed25519:DEV", curveKey}}}, {"keys", curveKey}},
                                                    alice, QStringLiteral("m.key.verification.mac"));
         },
         "event=key sender=@a\u2026\nevent=mac sender=@a\u2026"},
        {"cancel with a safe code",
         [&] {
             // The reason is free text written by a person, so only its presence is logged. The
             // code may appear because it has the form of a fixed identifier.
             VerificationTranscript::recordToDevice(Json{{"code", "m.user"}, {"reason", "Alice said no"}}, alice,
                                                    QStringLiteral("m.key.verification.cancel"));
         },
         "event=cancel sender=@a\u2026 code=m.user reason=present"},
        {"cancel codes that are no safe enum",
         [&] {
             // Upper case or spaces disqualify a code, and it is then left out instead of being
             // shortened. A sender without the leading @ becomes a question mark, and a null
             // reason does not count as present.
             VerificationTranscript::recordToDevice(Json{{"code", "M.USER"}}, QStringLiteral("alice"),
                                                    QStringLiteral("m.key.verification.cancel"));
             VerificationTranscript::recordToDevice(Json{{"code", "m.user gave up"}, {"reason", nullptr}}, alice,
                                                    QStringLiteral("m.key.verification.cancel"));
         },
         "event=cancel sender=?\nevent=cancel sender=@a\u2026"},
        {"named by the content",
         [&] { VerificationTranscript::recordToDevice(Json{{"event_type", "m.key.verification.done"}}, alice); },
         "event=done sender=@a\u2026"},
        {"encrypted",
         [&] {
             // An encrypted event gives its name alone, without even the shortened sender.
             VerificationTranscript::recordToDevice(Json{{"ciphertext", {{"key", curveKey}}}, {"sender_key", curveKey}},
                                                    alice, QStringLiteral("m.room.encrypted"));
         },
         "event=encrypted"},
        {"unknown verification event",
         [&] {
             VerificationTranscript::recordToDevice(Json{{"x", 1}}, alice, QStringLiteral("m.key.verification.accept"));
         },
         std::nullopt},
        {"state", [&] { VerificationTranscript::recordState(QStringLiteral("KeyVerificationState.askSas\n")); },
         "state=KeyVerificationState.askSas"},
        {"state with key values",
         [&] {
             // Three separate secrets give three markers. The leading word keys stays, because no
             // equals sign or colon follows it.
             VerificationTranscript::recordState(QString::fromStdString("keys ed25519=abc curve25519: " + curveKey)
                                                 + QStringLiteral(" [1, 2, 3]"));
         },
         "state=keys [redacted] [redacted] [redacted]"},
        {"action",
         [&] { VerificationTranscript::recordAction(QStringLiteral("confirm-error type=VerificationError")); },
         "action=confirm-error type=VerificationError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, lines from earlier cases would still be in the shared log and be compared
        // again.
        AppLogService::clear();
        c.record();
        QStringList expected;
        // With no expected line the list stays empty, so the comparison below proves that nothing
        // was traced.
        if (c.line)
            for (const QString& line : QString::fromUtf8(*c.line).split(QLatin1Char('\n')))
                expected.append(QStringLiteral("INFO ") + line);
        EXPECT_EQ(traceLines(), expected);
    }
}

// Runs the same inputs through redactSdkWarning and sanitize and expects identical results from
// both.
TEST(VerificationTranscriptTest, SecretsAreRedactedWhole)
{
    const QString recoveryKey =
        QString::fromStdString(platform::matrix::crypto::encodeRecoveryKey(std::string(32, 'k')));
    // Eleven spaces mean twelve groups. This makes sure the sample really contains spaces, since
    // otherwise the test could pass with a redactor that stops at the first one.
    ASSERT_EQ(recoveryKey.count(QLatin1Char(' ')), 11);
    // A quoted passphrase ends at its closing quote, so iterations survives, while an unquoted one
    // runs to the end of the line. A recovery key is recognised even without a label, and then the
    // words on both sides of it remain.
    const struct {
        const char* name;
        QString line;
        QString expected;
    } warnings[] = {
        {"labelled recovery key", QStringLiteral("Restore failed for recovery key: ") + recoveryKey,
         QStringLiteral("Restore failed for recovery [redacted]")},
        {"quoted passphrase",
         QStringLiteral(R"(bootstrap {"passphrase": "correct horse battery staple", "iterations": 500000})"),
         QStringLiteral(R"(bootstrap {"passphrase": [redacted], "iterations": 500000})")},
        {"unquoted passphrase", QStringLiteral("passphrase=correct horse battery staple"),
         QStringLiteral("passphrase=[redacted]")},
        {"bare recovery key", QStringLiteral("typed ") + recoveryKey + QStringLiteral(" into the dialog"),
         QStringLiteral("typed [redacted] into the dialog")},
    };
    for (const auto& c : warnings) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VerificationTranscript::redactSdkWarning(c.line).toStdString(), c.expected.toStdString());
        EXPECT_EQ(VerificationTranscript::sanitize(c.line).toStdString(), c.expected.toStdString());
    }
}

} // namespace
} // namespace tessaly::core
