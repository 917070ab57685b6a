#pragma once

#include <QString>
#include <QUrl>

namespace tessaly::features::settings {

// Where a deletion request goes outside the app.
struct AccountDeletionSettings {
    // The organisation's public web front end; its page "/delete-account/" takes requests.
    QString webFrontEnd = QStringLiteral("https://tessaly.orvex.vn");
    // The single sign-on service the accounts are managed by.
    QString ssoServiceAddress = QStringLiteral("sso.orvex.vn");
    QString deletionRequestEmail = QStringLiteral("privacy@orvex.vn");

    QUrl portalUrl() const { return QUrl(webFrontEnd + QStringLiteral("/delete-account/")); }
};

// The mailto: URI of an e-mail asking the administration to delete the account.
QUrl deletionEmailRequest(const AccountDeletionSettings& settings, const QString& userId, bool eraseData);

} // namespace tessaly::features::settings
