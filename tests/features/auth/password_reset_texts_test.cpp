/*
 * Compares label texts with literal wordings for four languages, without drawing anything. Each
 * row names a language and some of its labels; the loop looks up the language's labels once and
 * checks the row's texts against them.
 */
#include "core/l10n/app_localizations.h"
#include "core/l10n/l10n_labels.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using l10n::Label;

// The forgot-password page reads these labels; each language has its own wording.
TEST(PasswordResetTextsTest, EveryLanguageHasTheForgotPasswordTexts)
{
    // The rows hold samples and need not cover the same labels: "en" lists two, "km" nine. A label
    // absent from a row is not checked for that language.
    struct Row {
        const char* language;
        std::vector<std::pair<Label, const char*>> texts;
    };
    const std::vector<Row> rows{
        {"vi",
         {{Label::forgotPasswordLink, "Lấy lại mật khẩu?"},
          {Label::checkInboxIfValid, "Nếu email hợp lệ, hãy kiểm tra hộp thư để tiếp tục."},
          {Label::verificationEmailFailed, "Không thể gửi email xác minh. Vui lòng thử lại."},
          {Label::waitBeforeRequesting, "Vui lòng chờ trước khi yêu cầu lại."}}},
        {"en",
         {{Label::checkInboxIfValid, "If the email is valid, please check your inbox to continue."},
          {Label::phoneOrEmail, "Phone number or Email"}}},
        {"zh",
         {{Label::checkInboxIfValid, "如果邮箱有效，请查收邮件以继续重置。"},
          {Label::waitBeforeRequesting, "请稍后再试。"}}},
        {"km",
         {{Label::forgotPasswordLink, "ភ្លេចលេខសម្ងាត់?"},
          {Label::forgotPasswordTitle, "ភ្លេចពាក្យសម្ងាត់?"},
          {Label::forgotPasswordDescription, "បញ្ចូលលេខទូរស័ព្ទ ឬអ៊ីមែលដែលបានចុះឈ្មោះ។ "
                                              "យើងនឹងផ្ញើលេខកូដផ្ទៀងផ្ទាត់ដើម្បីកំណត់ពាក្យសម្ងាត់ឡើងវិញ។"},
          {Label::phoneOrEmail, "លេខទូរស័ព្ទ ឬ អ៊ីមែល"},
          {Label::sendVerificationCode, "ផ្ញើលេខកូដផ្ទៀងផ្ទាត់"},
          {Label::enterEmail, "សូមបញ្ចូលអ៊ីមែល។"},
          {Label::waitBeforeRequesting, "សូមរង់ចាំបន្តិច មុនពេលស្នើសុំម្តងទៀត។"},
          {Label::checkInboxIfValid, "ប្រសិនបើអ៊ីមែលត្រឹមត្រូវ សូមពិនិត្យមើលប្រអប់សំបុត្រដើម្បីបន្ត។"},
          {Label::verificationEmailFailed, "មិនអាចផ្ញើអ៊ីមែលផ្ទៀងផ្ទាត់បានទេ។ សូមព្យាយាមម្តងទៀត។"}}},
    };
    for (const Row& row : rows) {
        const auto labels = lookupL10n(QString::fromLatin1(row.language));
        // Guards the comparisons below. If the lookup returned another language's labels, the test
        // would stop here with a clear cause instead of reporting every text as different.
        ASSERT_EQ(labels->languageCode(), QString::fromLatin1(row.language));
        // The literals are UTF-8 and need fromUtf8 to compare correctly. The label's number is
        // printed because a wrong text alone would not tell which label it belongs to.
        for (const auto& [label, text] : row.texts)
            EXPECT_EQ(labels->text(label), QString::fromUtf8(text)) << row.language << ' ' << int(label);
    }
}

} // namespace
} // namespace tessaly::core
