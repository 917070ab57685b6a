/*
 * Builds a pre-filled Vietnamese deletion request as a mailto: URL from the settings' address, the
 * account id and the erase choice.
 */
#include "features/settings/logic/account_deletion_settings.h"

#include <QStringList>

namespace tessaly::features::settings {
namespace {

QString encoded(const QString& text)
{
    // Percent-encoding leaves pure ASCII, so fromLatin1 loses nothing. It also turns the & in the
    // subject into %26, which would otherwise end the subject field early.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QUrl deletionEmailRequest(const AccountDeletionSettings& settings, const QString& userId, bool eraseData)
{
    const QString id = userId.isEmpty() ? QStringLiteral("(chưa rõ Matrix ID)") : userId;
    const QString subject = QStringLiteral("[Tessaly@Orvex] Yêu cầu xóa tài khoản & dữ liệu cá nhân (") + id + u')';
    const QStringList lines{
        QStringLiteral("Kính gửi Bộ phận Quản trị & Bảo mật Dữ liệu Orvex,"),
        QString(),
        QStringLiteral("Tôi yêu cầu xóa vĩnh viễn tài khoản Tessaly@Orvex và dữ liệu cá nhân liên quan:"),
        QStringLiteral("- Tài khoản Matrix ID: ") + id,
        QStringLiteral("- Xóa toàn bộ dữ liệu lưu trữ trên máy chủ: ")
            + (eraseData ? QStringLiteral("Có") : QStringLiteral("Chỉ vô hiệu hóa tài khoản")),
        QString(),
        QStringLiteral("Tôi xác nhận đây là yêu cầu chính chủ và hiểu rằng thao tác này không thể hoàn tác."),
        QString(),
    };
    const QString uri = QStringLiteral("mailto:") + settings.deletionRequestEmail + QStringLiteral("?subject=")
                        + encoded(subject) + QStringLiteral("&body=") + encoded(lines.join(u'\n'));
    // The parts are already encoded, so fromEncoded keeps their escapes as they are; StrictMode
    // gives an invalid URL for malformed input instead of repairing it.
    return QUrl::fromEncoded(uri.toLatin1(), QUrl::StrictMode);
}

} // namespace tessaly::features::settings
