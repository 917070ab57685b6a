#include "core/rooms/people/direct_peer_profile.h"

#include "core/utils/display_name_sanitizer.h"

#include <QRegularExpression>

namespace tessaly::core {

bool DirectPeerProfile::hasUsableDisplayName() const
{
    return !DisplayNameSanitizer::isRawOrInvalid(displayName);
}

QString directPeerProfileDisplayName(const std::optional<DirectPeerProfile>& profile, const QString& fallback)
{
    return profile && profile->hasUsableDisplayName() ? *profile->displayName : fallback;
}

std::optional<QString> homeserverMediaUrl(const QUrl& homeserver, const std::optional<QString>& uri)
{
    static const QRegularExpression mxc(QStringLiteral("^mxc://([A-Za-z0-9.\\-]+(?::[0-9]{1,5})?)/([A-Za-z0-9_\\-]+)$"));
    const auto match = mxc.match(uri.value_or(QString()).trimmed());
    if (!match.hasMatch() || !homeserver.isValid() || homeserver.host().isEmpty())
        return std::nullopt;
    QString base = homeserver.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith('/'))
        base.chop(1);
    const QString server = QString::fromLatin1(QUrl::toPercentEncoding(match.captured(1), ":"));
    return base + QStringLiteral("/_matrix/media/v3/download/") + server + QLatin1Char('/') + match.captured(2);
}

} // namespace tessaly::core
