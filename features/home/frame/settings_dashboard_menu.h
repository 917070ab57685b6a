#pragma once

#include "core/l10n/four_language_text.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The value of the account switch entry, which opens the switcher and is no tab.
inline const QString kAccountSwitchEntry = QStringLiteral("accountSwitch");

// One entry of the settings dashboard's menu.
struct SettingsMenuEntry {
    core::FourLanguageText group;
    const char* tab; // a WebSettingsTab name, or kAccountSwitchEntry
    core::FourLanguageText title;
    // Empty for the about entry, which shows the running version.
    core::FourLanguageText subtitle;
    const char* icon;
};

const QList<SettingsMenuEntry>& settingsMenuEntries();

// The settings dashboard's menu for the view, in the interface language.
class SettingsDashboardMenu : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SettingsDashboardMenu(QObject* parent = nullptr) : QObject(parent) {}

    // With no query: each group's header row then its entries; with one
    // (lower-cased and trimmed), only the entries whose shown texts hold it.
    // Rows are {kind: "header"|"entry", title, subtitle, tab, icon}.
    Q_INVOKABLE static QVariantList rows(const QString& query, const QString& languageCode);
    // The menu's own texts around the entries, by role.
    Q_INVOKABLE static QString text(const QString& role, const QString& languageCode);
    Q_INVOKABLE static QString accountSwitchEntry() { return kAccountSwitchEntry; }
};

} // namespace tessaly::features::home
