#pragma once

#include "features/profile/models/contact_information.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QVariantMap>

namespace tessaly::features::profile {

// The name shown once loading ended without a profile name: the localpart of
// "@localpart:server", a bare id whole, "Người dùng" without an id.
QString ownProfileFallbackName(const QString& userId);

// The service's contact map with every non-blank extended value, trimmed, in its place.
ContactMap overlayNonBlank(ContactMap base, const ContactMap& extended);

struct OwnProfileChip {
    QString key;
    QString icon;
    QString text;
    QRgb colour = 0;

    bool operator==(const OwnProfileChip&) const = default;
};

// The header's employee chips over the resolved record, the online chip last.
QList<OwnProfileChip> ownProfileChips(const ContactRecord& record);

// The hub's own four-language labels, by role.
QVariantMap ownProfileTexts(const QString& languageCode);

// The logout dialog's question for that account, or for the session without one.
QString ownProfileLogoutQuestion(const QString& userId);

// The own wall's location, the id kept in one path segment.
QString ownWallRoute(const QString& userId);

} // namespace tessaly::features::profile
