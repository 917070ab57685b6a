#pragma once

#include <QString>
#include <QVariantMap>

namespace tessaly::features::home {

// The texts the navigation rail and its dialogs carry themselves, by role,
// in the language of the given label set code.
QVariantMap navigationRailLabels(const QString& languageCode);
// The tab labels of the bottom navigation, "tab0" to "tab4".
QVariantMap bottomNavigationLabels(const QString& languageCode);

} // namespace tessaly::features::home
