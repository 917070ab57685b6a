/*
 * Builds Matrix user links from a configurable base, and derives from that same base the text by
 * which such a link is recognised.
 */
#include "core/utils/matrix_permalink.h"

namespace tessaly::core {

QString matrixPermalinkBase()
{
    const QString configured = qEnvironmentVariable("TESSALY_MATRIX_PERMALINK_BASE").trimmed();
    return configured.isEmpty() ? QStringLiteral("https://matrix.to/#/") : configured;
}

QString matrixUserPermalink(const QString& userId, const QString& base)
{
    return base + userId;
}

QString matrixPermalinkUserMarker(const QString& base)
{
    static const QString schemeEnd = QStringLiteral("://");
    const qsizetype authority = base.indexOf(schemeEnd);
    return (authority < 0 ? base : base.mid(authority + schemeEnd.size())) + u'@';
}

} // namespace tessaly::core
