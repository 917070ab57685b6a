/*
 * Checks a URL against a fixed list of schemes after lowercasing, so an invalid or scheme-less URL
 * is turned down.
 */
#include "platform/plugins/url_launch_rule.h"

#include <QStringList>

namespace tessaly::plugins {

bool isStandardLaunchAddress(const QUrl& url)
{
    static const QStringList standard{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                      QStringLiteral("tel"), QStringLiteral("sms")};
    return url.isValid() && standard.contains(url.scheme().toLower());
}

} // namespace tessaly::plugins
