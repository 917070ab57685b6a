#pragma once

#include <QString>
#include <QUrl>

namespace tessaly::features::auth {

// A page of the organisation's public web front end ("/terms/", "/privacy/").
QUrl webPageUrl(const QString& path);
// Opens it in the system browser; whether that worked is not looked at.
void openWebPage(const QString& path);

} // namespace tessaly::features::auth
