/*
 * Builds the text that goes into a user's QR code, either a Matrix permalink made from the id
 * alone or a vCard with the name, company, id and web site. qrPayload chooses between the two and
 * fills in the configured organisation values, while buildVCardData only formats what it is given.
 * No function here keeps state.
 */
#include "features/profile/models/qr_profile_payload.h"

#include "core/matrix/organisation_settings.h"
#include "core/utils/matrix_permalink.h"

#include <QStringList>
#include <QUrl>

namespace tessaly::features::profile {
namespace {

// Works on its own copy and trades one character for one space, so the length stays the same:
// "A\r\nB" becomes "A", two spaces, "B".
QString onOneLine(QString value)
{
    for (QChar& c : value) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = u' ';
    }
    return value;
}

} // namespace

QString qrDisplayName(const std::optional<QString>& profileName, const QString& userId)
{
    if (profileName)
        return *profileName;
    // "@an:example.org" gives "an"; an "@" id without a colon keeps everything after the "@".
    if (userId.startsWith(u'@'))
        return userId.mid(1).section(u':', 0, 0);
    return QStringLiteral("Veska User");
}

QString qrPlaceholderUserId()
{
    return QStringLiteral("@user:") + QUrl(core::OrganisationSettings::publicMatrixHomeserver()).host();
}

QString buildVCardData(const QString& displayName, const QString& userId, const QString& company,
                       const QString& website)
{
    return QStringList{
        QStringLiteral("BEGIN:VCARD"),
        QStringLiteral("VERSION:3.0"),
        QStringLiteral("FN:") + onOneLine(displayName),
        QStringLiteral("ORG:") + onOneLine(company),
        QStringLiteral("NOTE:Tessaly Matrix ID: ") + onOneLine(userId),
        QStringLiteral("URL:") + onOneLine(website),
        QStringLiteral("END:VCARD"),
    }
        .join(u'\n');
}

QString qrPayload(QrCodeType type, const QString& displayName, const QString& userId)
{
    if (type == QrCodeType::matrix)
        return core::matrixUserPermalink(userId);
    return buildVCardData(displayName, userId, core::OrganisationSettings::legalName(true),
                          core::OrganisationSettings::website());
}

} // namespace tessaly::features::profile
