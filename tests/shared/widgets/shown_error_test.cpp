/*
 * Tests how a caught exception becomes the sentence a user sees, and what the log keeps of it.
 * shownError picks the wording by exception kind and language and writes an entry tagged "UI",
 * while ShownFailure wraps it for views that read the same failure repeatedly. The log is static
 * state shared by all the tests, so they clear it right before the call whose entries they
 * examine.
 */
#include "shared/widgets/feedback/shown_error.h"

#include "core/matrix/matrix_service_error.h"
#include "core/social/records/social_errors.h"
#include "core/ai/ai_request_error.h"
#include "core/services/app_log_service.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "tests/support/json_parse_error.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

using namespace Qt::StringLiterals;
using core::SocialDeletionErrorCode;

TEST(ShownError, ToastsSayTheMessagePartInTheInterfaceLanguageAndTheLogKeepsTheTextForm)
{
    struct Case {
        const char* name;
        // An exception_ptr lets unrelated exception types share one table without losing their
        // dynamic type.
        std::exception_ptr error;
        QString vi;
        QString en;
    };
    // Three outcomes appear here. Errors that carry a Vietnamese sentence show it in Vietnamese
    // and a general sentence in English. Technical texts, such as a closed connection or a parser
    // message, are replaced in both languages. A readable sentence in a plain exception is shown
    // unchanged in both, apart from a leading "Exception: ", which is cut off.
    const Case cases[] = {
        {"social refusal",
         std::make_exception_ptr(core::SocialDeletionException(SocialDeletionErrorCode::forbidden,
                                                               u"Bạn không có quyền xóa bài viết của người khác."_s)),
         u"Bạn không có quyền xóa bài viết của người khác."_s, u"You are not allowed to do this."_s},
        {"social network failure",
         std::make_exception_ptr(
             core::SocialDeletionException(SocialDeletionErrorCode::networkError, u"mất kết nối"_s)),
         u"mất kết nối"_s, u"The server could not be reached. Please try again."_s},
        {"session error", std::make_exception_ptr(core::MatrixServiceError(u"Chưa đăng nhập"_s)), u"Chưa đăng nhập"_s,
         u"Something went wrong. Please try again."_s},
        {"credential store",
         std::make_exception_ptr(plugins::SecureStorageError(u"Credential store error 7: locked"_s)),
         u"Không truy cập được kho khóa bảo mật của hệ thống."_s, u"The system's credential store cannot be reached."_s},
        {"cut-off stream", std::make_exception_ptr(std::runtime_error("Connection closed before the answer's end")),
         u"Không nhận được phản hồi đầy đủ từ máy chủ. Vui lòng thử lại."_s,
         u"The server's answer did not arrive in full. Please try again."_s},
        {"parser text", std::make_exception_ptr(std::runtime_error("FormatException: illegal value")),
         u"Không nhận được phản hồi đầy đủ từ máy chủ. Vui lòng thử lại."_s,
         u"The server's answer did not arrive in full. Please try again."_s},
        {"json parser", testing::jsonParseError(), u"Không nhận được phản hồi đầy đủ từ máy chủ. Vui lòng thử lại."_s,
         u"The server's answer did not arrive in full. Please try again."_s},
        {"cut-off answer of an AI provider",
         std::make_exception_ptr(
             core::AiRequestException(u"Mất kết nối giữa chừng với DeepSeek: Connection closed before the answer's end"_s,
                                      true)),
         u"Không nhận được phản hồi đầy đủ từ máy chủ. Vui lòng thử lại."_s,
         u"The server's answer did not arrive in full. Please try again."_s},
        {"plain exception", std::make_exception_ptr(std::runtime_error("Exception: Mã QR không hợp lệ")),
         u"Mã QR không hợp lệ"_s, u"Mã QR không hợp lệ"_s},
        {"own sentence", std::make_exception_ptr(std::runtime_error("Bạn không ở trong phòng chat này.")),
         u"Bạn không ở trong phòng chat này."_s, u"Bạn không ở trong phòng chat này."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be fatal, because rethrowing a null exception_ptr below is undefined behaviour.
        ASSERT_TRUE(c.error);
        EXPECT_EQ(shownError(c.error, u"vi"_s), c.vi);
        // Removes the entry of the Vietnamese call, so the one found below was written by the
        // English call.
        core::AppLogService::clear();
        EXPECT_EQ(shownError(c.error, u"en"_s), c.en);
        const QList<core::LogEntry> logs = core::AppLogService::logs();
        const auto logged = std::find_if(logs.begin(), logs.end(),
                                         [](const core::LogEntry& entry) { return entry.tag() == u"UI"_s; });
        // Stops before the iterator is dereferenced if nothing was logged under the tag.
        ASSERT_NE(logged, logs.end());
        std::string form;
        // An exception_ptr gives no access to its message, so it has to be thrown again to read
        // what().
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            form = e.what();
        }
        // The toast may replace the technical text, but the log details must still contain it in
        // full.
        EXPECT_TRUE(logged->details().value_or(QString()).contains(QString::fromStdString(form)))
            << logged->details().value_or(QString()).toStdString();
    }
}

TEST(ShownError, NoToastShowsARecordsTypeName)
{
    const auto refusal = std::make_exception_ptr(
        core::SocialDeletionException(SocialDeletionErrorCode::unknown, u"Tên Trang không được để trống."_s));
    // Includes two languages for which no wording is checked: the rule is only that something is
    // shown and that no type name leaks into it.
    for (const QString& language : {u"vi"_s, u"en"_s, u"km"_s, u"zh"_s}) {
        SCOPED_TRACE(language.toStdString());
        const QString shown = shownError(refusal, language);
        EXPECT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains(u"Exception"_s)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u"SocialDeletionErrorCode"_s)) << shown.toStdString();
    }
}

TEST(ShownFailure, AViewReadingTheSameFailureAgainLogsItOnceAndANewFailureIsWordedAnew)
{
    // Counts only entries tagged "UI", so anything else in the log does not disturb the result.
    const auto uiLogs = [] {
        const QList<core::LogEntry> logs = core::AppLogService::logs();
        return std::count_if(logs.begin(), logs.end(), [](const core::LogEntry& entry) { return entry.tag() == u"UI"_s; });
    };
    ShownFailure failure;
    core::AppLogService::clear();
    // No failure means no text and no log entry.
    EXPECT_TRUE(failure.text(nullptr).isEmpty());
    EXPECT_EQ(uiLogs(), 0);

    const auto locked = std::make_exception_ptr(plugins::SecureStorageError(u"Credential store error 7: locked"_s));
    const QString lockedText = shownError(locked);
    // The direct call above wrote its own entry, which would otherwise be counted with those of
    // ShownFailure.
    core::AppLogService::clear();
    for (int read = 0; read < 3; ++read)
        EXPECT_EQ(failure.text(locked), lockedText);
    // Three reads of the same exception pointer leave one entry, as a view may read the text each
    // time it updates.
    EXPECT_EQ(uiLogs(), 1);

    const auto cut = testing::jsonParseError();
    const QString cutText = shownError(cut);
    core::AppLogService::clear();
    // A different exception in the same object must replace the remembered text and be logged once
    // itself.
    EXPECT_EQ(failure.text(cut), cutText);
    EXPECT_EQ(failure.text(cut), cutText);
    EXPECT_EQ(uiLogs(), 1);
    // Going back to null gives an empty text again, not the last failure's sentence.
    EXPECT_TRUE(failure.text(nullptr).isEmpty());
}

} // namespace
} // namespace tessaly::widgets
