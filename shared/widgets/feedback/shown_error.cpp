/*
 * Turns a caught exception into one message for the user and logs it together with its full text.
 * messagePart() rethrows the pointer to sort it by type, then takes either the exception's own
 * message or a sentence from kTexts in the asked language. shownError() logs and returns the
 * result; ShownFailure caches it, so a view that reads repeatedly neither rewords nor logs the
 * same failure again.
 */
#include "shared/widgets/feedback/shown_error.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/locale_provider.h"
#include "core/l10n/localized_labels.h"
#include "core/matrix/matrix_service_error.h"
#include "core/social/records/social_errors.h"
#include "core/ai/ai_request_error.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "platform/state/view_providers.h"

#include <nlohmann/json.hpp>

namespace tessaly::widgets {
namespace {

using core::SocialDeletionErrorCode;

// Each entry gives Vietnamese, English, Khmer and Chinese in that order. The keys are the role
// strings that socialRole() and messagePart() look up, so renaming one means changing its uses
// there too.
constexpr core::LocalizedLabel kTexts[] = {
    {"generic",
     {"Đã xảy ra lỗi. Vui lòng thử lại.", "Something went wrong. Please try again.",
      "មានបញ្ហាកើតឡើង។ សូមព្យាយាមម្តងទៀត។", "出现错误，请重试。"}},
    {"unreadable",
     {"Không nhận được phản hồi đầy đủ từ máy chủ. Vui lòng thử lại.",
      "The server's answer did not arrive in full. Please try again.",
      "ចម្លើយរបស់ម៉ាស៊ីនមេមិនបានមកដល់ពេញលេញទេ។ សូមព្យាយាមម្តងទៀត។", "服务器的响应不完整，请重试。"}},
    {"credentialStore",
     {"Không truy cập được kho khóa bảo mật của hệ thống.", "The system's credential store cannot be reached.",
      "មិនអាចចូលដំណើរការឃ្លាំងសោសុវត្ថិភាពរបស់ប្រព័ន្ធបានទេ។", "无法访问系统的凭据存储。"}},
    {"unauthenticated",
     {"Bạn chưa đăng nhập.", "You are not signed in.", "អ្នកមិនទាន់បានចូលទេ។", "你尚未登录。"}},
    {"forbidden",
     {"Bạn không có quyền thực hiện thao tác này.", "You are not allowed to do this.",
      "អ្នកមិនមានសិទ្ធិធ្វើសកម្មភាពនេះទេ។", "你无权执行此操作。"}},
    {"notFound",
     {"Không tìm thấy nội dung này.", "This could not be found.", "រកមិនឃើញខ្លឹមសារនេះទេ។", "找不到此内容。"}},
    {"network",
     {"Không kết nối được tới máy chủ. Vui lòng thử lại.", "The server could not be reached. Please try again.",
      "មិនអាចភ្ជាប់ទៅម៉ាស៊ីនមេបានទេ។ សូមព្យាយាមម្តងទៀត។", "无法连接服务器，请重试。"}},
};

const char* socialRole(SocialDeletionErrorCode code)
{
    switch (code) {
    case SocialDeletionErrorCode::unauthenticated: return "unauthenticated";
    case SocialDeletionErrorCode::forbidden: return "forbidden";
    case SocialDeletionErrorCode::roomNotFound:
    case SocialDeletionErrorCode::eventNotFound: return "notFound";
    case SocialDeletionErrorCode::networkError: return "network";
    case SocialDeletionErrorCode::unknown: return "generic";
    }
    // Reached for a value outside the listed enumerators, for instance one cast from an integer.
    return "generic";
}

// Texts of our own parsers and streams, written for a log rather than a user.
bool isTransportText(const QString& text)
{
    return text.contains(QLatin1String("FormatException")) || text.contains(QLatin1String("Connection closed"));
}

bool isVietnamese(const QString& languageCode)
{
    return core::resolveL10nLanguage(languageCode) == QLatin1String("vi");
}

QString messagePart(const std::exception_ptr& error, const QString& languageCode)
{
    const auto text = [&](const char* role) { return core::LocalizedLabels::textIn(kTexts, role, languageCode); };
    try {
        // rethrow_exception() needs a non-null pointer; ShownFailure::text() checks this before
        // calling, and direct callers must do so too. Handlers are tried in order, so the specific
        // ones must stay above std::exception, from which the JSON exception, for one, derives.
        std::rethrow_exception(error);
    } catch (const core::SocialDeletionException& refusal) {
        // The service writes its messages in Vietnamese only.
        return isVietnamese(languageCode) ? refusal.message() : text(socialRole(refusal.code()));
    } catch (const core::MatrixServiceError& failure) {
        return isVietnamese(languageCode) ? failure.message() : text("generic");
    } catch (const core::AiRequestException& failure) {
        // Its message may end in the transport's own words.
        return isTransportText(failure.message()) ? text("unreadable") : failure.message();
    } catch (const plugins::SecureStorageError&) {
        return text("credentialStore");
    } catch (const nlohmann::json::exception&) {
        return text("unreadable");
    } catch (const std::exception& other) {
        const QString own = core::errorText(other);
        // Tested before the prefix is cut, so "Exception: Connection closed" gives the unreadable
        // sentence, while "Exception: Room full" loses its 11-character prefix and shows "Room
        // full".
        if (isTransportText(own))
            return text("unreadable");
        // A record that only names its kind in front of its message.
        return own.startsWith(QLatin1String("Exception: ")) ? own.mid(11) : own;
    } catch (...) {
        return text("generic");
    }
}

} // namespace

QString shownError(const std::exception_ptr& error, const QString& languageCode)
{
    const QString shown = messagePart(error, languageCode);
    core::AppLogService::error(shown, core::errorText(error), std::nullopt, QStringLiteral("UI"));
    return shown;
}

QString shownError(const std::exception_ptr& error)
{
    platform::ProviderContainer* providers = platform::viewProviders();
    // Without a provider container the language falls back to Vietnamese.
    return shownError(error, providers ? providers->read(core::localeProvider).value() : QStringLiteral("vi"));
}

QString ShownFailure::text(const std::exception_ptr& error) const
{
    // Equal exception_ptrs refer to the same exception object, so a like failure thrown anew is
    // worded and logged again. Holding error_ keeps that object alive, so a later one cannot
    // compare equal to it. The text stays in the language it was first worded in, and a null
    // pointer clears it without logging.
    if (error != error_) {
        error_ = error;
        text_ = error ? shownError(error) : QString();
    }
    return text_;
}

} // namespace tessaly::widgets
