/*
 * Checks what is kept and reported when an Olm message cannot be decrypted, and which pickled
 * account a restore diagnosis looks at. A bounded queue holds the errors. The diagnostics pick
 * this device's entry out of the encrypted content, then turn its fields into one log line that
 * gives shapes and lengths in place of values. The last test covers the account choice, where an
 * asynchronous fallback is asked if the record holds no usable account. Apart from the queue test,
 * the tests walk through tables of cases.
 */
#include "core/matrix/crypto_restore_diagnostic.h"
#include "core/security/olm_failure_diagnostics.h"
#include "core/security/olm_failure_queue.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using tessaly::testing::awaitTask;

constexpr char ownKey[] = "OwnCurveKey";

// An exception_ptr gives no direct access to its error, so it is rethrown and caught. The pointer
// must not be null, which takeNext() returns for an empty queue.
std::string messageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

TEST(OlmFailureQueueTest, KeepsTheNewestTwentyOldestFirst)
{
    OlmFailureQueue queue;
    EXPECT_EQ(queue.takeNext(), nullptr);
    // 21 errors go into 20 places, so "1" is pushed out and "2" becomes the oldest.
    for (int i = 1; i <= 21; ++i)
        queue.add(std::make_exception_ptr(std::runtime_error(std::to_string(i))));
    EXPECT_EQ(queue.size(), OlmFailureQueue::capacity);
    EXPECT_EQ(messageOf(queue.takeNext()), "2") << "the first was not dropped";
    EXPECT_EQ(messageOf(queue.takeNext()), "3");
    // 18 errors are still waiting here, so the null that follows comes from clear() and not from a
    // drained queue.
    queue.clear();
    EXPECT_EQ(queue.takeNext(), nullptr);
}

TEST(OlmFailureDiagnosticsTest, DescribesAValueByItsShapeOnly)
{
    // A long key-like value: the expected text gives its length, 344, and no part of its content.
    const std::string base64(344, 'A');
    const struct {
        std::optional<Json> value;
        const char* text;
    } cases[] = {
        {std::nullopt, "null"},
        {Json(nullptr), "null"},
        {Json(7), "number(không phải chuỗi)"},
        {Json::object(), "object(không phải chuỗi)"},
        {Json(""), "String(rỗng)"},
        {Json(base64), "String(len=344, base64Hợp lệ=true)"},
        {Json("Aw+/ab=="), "String(len=8, base64Hợp lệ=true)"},
        {Json("Aw ab"), "String(len=5, base64Hợp lệ=false)"},
        {Json("Aw-_ab"), "String(len=6, base64Hợp lệ=false)"},
    };
    // A missing value and a JSON null read the same. The URL-safe characters "-" and "_" do not
    // count as Base64, and neither does a space.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OlmFailureDiagnostics::describeOpaque(c.value), QString::fromUtf8(c.text));
    }
    EXPECT_FALSE(OlmFailureDiagnostics::looksBase64(QString()));
}

TEST(OlmFailureDiagnosticsTest, InspectsOnlyThisDevicesCiphertextEntry)
{
    // A well-formed entry shared by several cases, so those that find nothing fail because of
    // where it sits or which key is asked for, not because of its contents.
    const Json entry{{"type", 0}, {"body", "AwogAA"}};
    const struct {
        const char* name;
        Json content;
        std::optional<QString> ownIdentityKey;
        std::optional<QString> senderKey;
        std::optional<Json> body;
        std::optional<qint64> type;
    } cases[] = {
        {"ours", {{"sender_key", "SenderKey"}, {"ciphertext", {{ownKey, entry}}}}, QString(ownKey),
         QStringLiteral("SenderKey"), Json("AwogAA"), 0},
        {"no ciphertext", {{"sender_key", "SenderKey"}}, QString(ownKey), QStringLiteral("SenderKey"), std::nullopt,
         std::nullopt},
        {"another device's", {{"ciphertext", {{"OtherKey", entry}}}}, QString(ownKey), std::nullopt, std::nullopt,
         std::nullopt},
        {"no own key", {{"ciphertext", {{ownKey, entry}}}}, QString(), std::nullopt, std::nullopt, std::nullopt},
        {"numeric sender key, text type", {{"sender_key", 5}, {"ciphertext", {{ownKey, {{"type", "1"}, {"body", 3}}}}}},
         QString(ownKey), std::nullopt, Json(3), std::nullopt},
        {"entry not an object", {{"ciphertext", {{ownKey, "AwogAA"}}}}, QString(ownKey), std::nullopt, std::nullopt,
         std::nullopt},
        {"not an object", Json::array(), QString(ownKey), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The content is searched under this device's own key. For "ours" that gives body "AwogAA"
        // and type 0; under "OtherKey" the same entry is ignored. A numeric body is passed on as
        // it is, while a type given as text or a sender key given as a number counts as absent.
        const OlmEncryptedEventContext context =
            OlmFailureDiagnostics::inspectEncryptedContent(c.content, true, c.ownIdentityKey);
        EXPECT_EQ(context.senderKey, c.senderKey);
        EXPECT_EQ(context.body, c.body);
        EXPECT_EQ(context.type, c.type);
        // The session flag comes from the caller and must survive even when the content is not an
        // object.
        EXPECT_TRUE(context.hasExistingSession);
    }
}

TEST(OlmFailureDiagnosticsTest, BuildsTheLineWithoutKeyMaterial)
{
    const auto decryptError = std::make_exception_ptr(std::runtime_error("BAD_MESSAGE_MAC"));
    const auto panic = std::make_exception_ptr(
        std::invalid_argument("TypeError: Cannot read charCodeAt of undefined in create_inbound_session"));
    // Names the same function as the panic but must still give the ordinary line, so that name
    // alone does not make a panic.
    const auto notPanic = std::make_exception_ptr(std::runtime_error("create_inbound_session failed"));
    const struct {
        const char* name;
        std::optional<Json> body;
        std::exception_ptr error;
        bool hasExistingSession;
        std::optional<qint64> type;
        std::optional<QString> senderKey;
        const char* line;
    } cases[] = {
        {"nothing known", std::nullopt, decryptError, false, std::nullopt, std::nullopt,
         "Giải mã Olm to-device thất bại. sender=? senderKey=null body=null type=? cóPhiênCũ=false lỗi=runtime_error"},
        {"pre-key message", Json("AwogAA"), notPanic, true, 0, QStringLiteral("Sender+Key"),
         "Giải mã Olm to-device thất bại. sender=? senderKey=String(len=10, base64Hợp lệ=true) "
         "body=String(len=6, base64Hợp lệ=true) type=0 cóPhiênCũ=true lỗi=runtime_error"},
        {"library panic", Json(12), panic, false, 1, std::nullopt,
         "libolm panic khi lập phiên Olm inbound (§5.1.4). sender=? senderKey=null body=number(không phải chuỗi) "
         "type=1 cóPhiênCũ=false lỗi=invalid_argument"},
    };
    // The lines name the error's type, such as runtime_error, and leave out its message. Keys and
    // bodies shrink to a length and a Base64 flag: "Sender+Key" becomes len=10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OlmFailureDiagnostics::describeFailure(c.body, c.error, c.hasExistingSession, c.type, c.senderKey),
                  QString::fromUtf8(c.line));
    }
    // A null error must be answered with false, as rethrowing it would be undefined behaviour.
    EXPECT_FALSE(OlmFailureDiagnostics::isCreateInboundSessionPanic(nullptr));
}

// Notes that it was called, then returns the given account. The account is taken by value, so the
// coroutine owns its copy; the flag behind asked must outlive the call.
QCoro::Task<std::optional<QString>> storedAccount(bool* asked, std::optional<QString> account)
{
    *asked = true;
    co_return account;
}

TEST(CryptoRestoreDiagnosticTest, TakesTheRecordsAccountAndAsksTheFallbackOnlyWithoutOne)
{
    const struct {
        const char* name;
        std::optional<Json> record;
        std::optional<QString> fallback;
        std::optional<QString> account;
        bool asksFallback;
    } cases[] = {
        {"record holds it", Json{{"olm_account", "pickled-record"}}, QStringLiteral("pickled-store"),
         QStringLiteral("pickled-record"), false},
        {"record without it", Json{{"user_id", "@an:hs"}}, QStringLiteral("pickled-store"),
         QStringLiteral("pickled-store"), true},
        {"not a text", Json{{"olm_account", 5}}, std::nullopt, std::nullopt, true},
        {"no record", std::nullopt, QStringLiteral("pickled-store"), QStringLiteral("pickled-store"), true},
    };
    // An account that is not a text, like 5, counts as missing, so the fallback is asked, and with
    // nothing there either the result is empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        const std::optional<QString> fallback = c.fallback;
        // The lambda is no coroutine itself but passes its captures to one, so nothing depends on
        // the closure living on while the task is suspended.
        CryptoRestoreDiagnostic::Fallback source = [&asked, fallback] { return storedAccount(&asked, fallback); };
        EXPECT_EQ(awaitTask(CryptoRestoreDiagnostic::selectAccount(c.record, std::move(source))), c.account);
        // The result alone would not show a needless query of the store, so the call is checked
        // separately.
        EXPECT_EQ(asked, c.asksFallback);
    }
}

} // namespace
} // namespace tessaly::core
