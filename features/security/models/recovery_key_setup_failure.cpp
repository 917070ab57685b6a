/*
 * Turns the error text of a failed key set-up into the hint, the snack bar message and the reset
 * flag for the screen. The text is searched for known codes, the specific ones before the broad
 * ones. Text without a known code ends in the general message, which may show the cleaned error
 * itself.
 */
#include "features/security/models/recovery_key_setup_failure.h"

namespace tessaly::features::security {

using namespace Qt::StringLiterals;

namespace {

// The cleaned error when it is short enough to show, else the general text.
QString generalSetupMessage(QString errorText)
{
    // Each marker is removed wherever it occurs. The first two are prefixes that E2EENotifier puts
    // before its errors: "Key backup setup failed: timeout" is shown as "timeout" after the
    // Vietnamese lead-in.
    for (const QString& marker :
         {u"Cross-signing setup failed:"_s, u"Key backup setup failed:"_s, u"Exception:"_s, u"Bad state:"_s})
        errorText.remove(marker);
    errorText = errorText.trimmed();
    // At most 99 UTF-16 units are shown; longer text, or nothing left after cleaning, gives the
    // fixed sentence.
    if (errorText.isEmpty() || errorText.size() >= 100)
        return u"Không thể tạo khóa bảo mật SSSS từ máy chủ Matrix."_s;
    return u"Không thể tạo khóa: "_s + errorText;
}

} // namespace

RecoveryKeySetupFailure classifyRecoveryKeySetupFailure(const QString& errorText, bool forceReset)
{
    // Must precede the broad test further down, since "UIA_INVALID_PASSWORD" also contains "UIA"
    // and, in lower case, "password".
    if (errorText.contains(u"UIA_INVALID_PASSWORD"_s) || errorText.contains(u"M_FORBIDDEN"_s))
        return {.inlineHint = u"Mật khẩu xác nhận không khớp với máy chủ Matrix. Bấm \"Nhập mật khẩu & Thử lại\" để nhập lại."_s,
                .requiresForceReset = forceReset,
                .snackBarMessage = u"Mật khẩu tài khoản không đúng. Vui lòng kiểm tra và nhập lại."_s};
    // Also ahead of the "UIA" test, which would otherwise ask an SSO account for a password.
    if (errorText.contains(u"UIA_SSO_REQUIRED"_s))
        return {.inlineHint = u"Máy chủ yêu cầu xác thực SSO để đặt lại khóa Cross-Signing. Hãy dùng khóa cũ, xác minh "
                              u"từ thiết bị khác hoặc thử mật khẩu Matrix nếu tài khoản có mật khẩu."_s,
                .requiresForceReset = forceReset,
                .snackBarMessage = u"Tài khoản đăng nhập SSO cần xác thực lại hoặc dùng khóa phục hồi cũ."_s};
    if (errorText.contains(u"Existing SSSS found"_s))
        return {.inlineHint = u"Bấm \"Thử lại\" để chọn nhập khóa cũ, hoặc xác nhận thay toàn bộ khóa bảo mật cũ nếu bạn "
                              u"chắc chắn."_s,
                .requiresForceReset = true,
                .snackBarMessage = u"Tài khoản đã có khóa bảo mật trên máy chủ. Cần xác nhận mật khẩu để đặt lại khóa mới."_s};
    if (errorText.contains(u"UIA_PASSWORD_REQUIRED"_s) || errorText.contains(u"UIA"_s) ||
        errorText.toLower().contains(u"password"_s))
        return {.inlineHint = u"Vui lòng bấm \"Nhập mật khẩu & Thử lại\" để xác nhận danh tính với máy chủ Matrix."_s,
                .requiresForceReset = forceReset,
                .snackBarMessage = u"Máy chủ yêu cầu xác thực mật khẩu tài khoản để tạo khóa bảo mật mới."_s};
    // An empty error text matches no code and lands here as well.
    return {.inlineHint = u"Vui lòng kiểm tra kết nối mạng hoặc bấm \"Nhập mật khẩu & Thử lại\"."_s,
            .requiresForceReset = forceReset,
            .snackBarMessage = generalSetupMessage(errorText)};
}

} // namespace tessaly::features::security
