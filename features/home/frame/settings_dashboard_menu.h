#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The value of the account switch entry, which opens the switcher and is no tab.
inline const QString kAccountSwitchEntry = QStringLiteral("accountSwitch");

// One entry of the settings dashboard's menu.
struct SettingsMenuEntry {
    QString group;
    QString tab; // a WebSettingsTab name, or kAccountSwitchEntry
    QString title;
    QString subtitle;
    QString icon;
};

const QList<SettingsMenuEntry>& settingsMenuEntries();
// Whether the entry stays under the search words (lower-cased and trimmed).
bool settingsEntryMatches(const SettingsMenuEntry& entry, const QString& query);

// The settings dashboard's menu for the view.
class SettingsDashboardMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SettingsDashboardMenu(QObject* parent = nullptr) : QObject(parent) {}

    // With no query: each group's header row then its entries; with one,
    // only the matching entries. Rows are {kind: "header"|"entry", title,
    // subtitle, tab, icon}.
    Q_INVOKABLE static QVariantList rows(const QString& query);
    Q_INVOKABLE static QString accountSwitchEntry() { return kAccountSwitchEntry; }
};

} // namespace tessaly::features::home
