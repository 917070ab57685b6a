#include "core/matrix/key_upload_cooldown.h"

#include "core/services/app_log_service.h"
#include "manual_guard_clock.h"
#include "platform/http/http_request.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::http::HttpRequest;
using tessaly::testing::ManualGuardClock;
using namespace std::chrono_literals;

constexpr char duplicateKeyBody[] =
    R"({"errcode":"M_UNKNOWN","error":"One time key signed_curve25519:AAAAAQ already exists. Old key: a; new key: b"})";

class KeyUploadCooldownTest : public ::testing::Test {
protected:
    void SetUp() override { AppLogService::clear(); }

    // The time left before an upload may go out; nullopt when it may go now.
    std::optional<std::chrono::milliseconds> refusal()
    {
        try {
            cooldown.check();
            return std::nullopt;
        } catch (const KeyUploadCooldownException& error) {
            return error.retryAfter();
        }
    }

    qsizetype warnings(const QString& prefix) const
    {
        qsizetype count = 0;
        for (const LogEntry& entry : AppLogService::logs())
            count += entry.level() == LogLevel::warn && entry.tag() == "E2EE" && entry.message().startsWith(prefix);
        return count;
    }

    std::shared_ptr<ManualGuardClock> clock = std::make_shared<ManualGuardClock>();
    bool current = true;
    std::optional<QUrl> homeserver = QUrl("https://hs.example");
    KeyUploadCooldown cooldown{[this] { return current; }, [this] { return homeserver; }, clock};
};

TEST_F(KeyUploadCooldownTest, MatchesOnlyKeyUploadsToTheTrustedHomeserver)
{
    struct Case {
        const char* method;
        const char* url;
        bool matches;
    };
    const Case cases[] = {
        {"POST", "https://hs.example/_matrix/client/v3/keys/upload", true},
        {"POST", "https://HS.example:443/_matrix/client/v3/keys/upload", true},
        {"PUT", "https://hs.example/_matrix/client/v3/keys/upload", false},
        {"POST", "http://hs.example/_matrix/client/v3/keys/upload", false},
        {"POST", "https://hs.example:8448/_matrix/client/v3/keys/upload", false},
        {"POST", "https://other.example/_matrix/client/v3/keys/upload", false},
        {"POST", "https://hs.example/_matrix/client/r0/keys/upload", false},
        {"POST", "https://hs.example/_matrix/client/v3/keys/query", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.url);
        HttpRequest request;
        request.method = c.method;
        request.url = QUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(cooldown.matches(request), c.matches);
    }
    homeserver.reset();
    HttpRequest upload;
    upload.method = "POST";
    upload.url = QUrl("https://hs.example/_matrix/client/v3/keys/upload");
    EXPECT_FALSE(cooldown.matches(upload)) << "without a trusted homeserver nothing is a key upload";
}

TEST_F(KeyUploadCooldownTest, DuplicateOneTimeKeyHoldsUploadsBackForAMinute)
{
    EXPECT_EQ(refusal(), std::nullopt);
    cooldown.observe(400, duplicateKeyBody);
    EXPECT_EQ(warnings(QStringLiteral("[KEY-UPLOAD-COOLDOWN] active retry_after_ms=60000 status=400 "
                                      "classification=duplicateOtk root=unresolved")),
              1);

    EXPECT_EQ(refusal(), 60s);
    clock->advance(59s);
    EXPECT_EQ(refusal(), 1s);
    clock->advance(1s);
    EXPECT_EQ(refusal(), std::nullopt);
    EXPECT_EQ(warnings(QStringLiteral(
                  "[KEY-UPLOAD-COOLDOWN] expired classification=duplicateOtk suppressed_count=2 root=unresolved")),
              1);
    EXPECT_EQ(refusal(), std::nullopt);
    EXPECT_EQ(warnings(QStringLiteral("[KEY-UPLOAD-COOLDOWN] expired")), 1);
}

TEST_F(KeyUploadCooldownTest, ARepeatedRefusalDoesNotExtendIt)
{
    cooldown.observe(400, duplicateKeyBody);
    clock->advance(40s);
    cooldown.observe(400, duplicateKeyBody);
    EXPECT_EQ(refusal(), 20s);
    clock->advance(20s);
    EXPECT_EQ(refusal(), std::nullopt);
    EXPECT_EQ(warnings(QStringLiteral("[KEY-UPLOAD-COOLDOWN] active")), 1);

    // Once it has run out, the next refusal arms a fresh minute.
    cooldown.observe(400, duplicateKeyBody);
    EXPECT_EQ(refusal(), 60s);
}

TEST_F(KeyUploadCooldownTest, OtherAnswersDoNotArmIt)
{
    struct Case {
        const char* name;
        int status;
        QByteArray body;
    };
    const QByteArray padded = QByteArray(duplicateKeyBody).replace("new key: b", "new key: " + QByteArray(70000, 'b'));
    const Case cases[] = {
        {"another status", 401, duplicateKeyBody},
        {"another errcode", 400, R"({"errcode":"M_BAD_JSON","error":"One time key x already exists"})"},
        {"another error", 400, R"({"errcode":"M_UNKNOWN","error":"Key x already exists"})"},
        {"not JSON", 400, "One time key x already exists"},
        {"too long to read", 400, padded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cooldown.observe(c.status, c.body);
        EXPECT_EQ(refusal(), std::nullopt);
    }
}

TEST_F(KeyUploadCooldownTest, InactiveOrClosedSessionIsRefusedWithoutDelay)
{
    current = false;
    cooldown.observe(400, duplicateKeyBody);
    try {
        cooldown.check();
        ADD_FAILURE() << "an inactive session may upload";
    } catch (const KeyUploadCooldownException& error) {
        EXPECT_EQ(error.kind(), KeyUploadBlockKind::inactiveSession);
        EXPECT_EQ(error.retryAfter(), 0ms);
    }
    current = true;
    EXPECT_EQ(refusal(), std::nullopt) << "an answer seen while inactive armed the cooldown";

    cooldown.observe(400, duplicateKeyBody);
    cooldown.close();
    try {
        cooldown.check();
        ADD_FAILURE() << "a closed cooldown lets uploads through";
    } catch (const KeyUploadCooldownException& error) {
        EXPECT_EQ(error.kind(), KeyUploadBlockKind::inactiveSession);
    }
}

TEST(KeyUploadCooldownExceptionTest, IsTheMatrixRateLimitError)
{
    const KeyUploadCooldownException duplicate(KeyUploadBlockKind::duplicateOtk, 1500ms);
    const platform::matrix::MatrixError& error = duplicate;
    EXPECT_EQ(error.errcode(), "M_LIMIT_EXCEEDED");
    EXPECT_EQ(error.message(), "Local key-upload cooldown: duplicateOtk; root unresolved");
    EXPECT_EQ(error.retryAfterMs(), 1500);
    EXPECT_EQ(error.body(), R"({"errcode":"M_LIMIT_EXCEEDED","error":"Local key-upload cooldown: duplicateOtk; )"
                            R"(root unresolved","retry_after_ms":1500})");
    const KeyUploadCooldownException inactive(KeyUploadBlockKind::inactiveSession, 0ms);
    EXPECT_EQ(inactive.message(), "Local key-upload cooldown: inactiveSession; root unresolved");
    EXPECT_EQ(inactive.retryAfterMs(), 0);
}

} // namespace
} // namespace tessaly::core
