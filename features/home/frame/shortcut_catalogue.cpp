#include "features/home/frame/shortcut_catalogue.h"

#include "features/home/frame/veska_shortcuts.h"

#include <QVariantMap>

namespace tessaly::features::home {

QVariantList ShortcutCatalogue::groups()
{
    QVariantList groups;
    for (const auto& [name, entries] : VeskaShortcuts::grouped()) {
        QVariantList rows;
        for (const VeskaShortcut* entry : entries) {
            const QString keys = entry->displayKeys();
            rows << QVariantMap{{QStringLiteral("id"), entry->id},
                                {QStringLiteral("title"), entry->title},
                                {QStringLiteral("description"), entry->description},
                                {QStringLiteral("displayKeys"), keys},
                                {QStringLiteral("keyLabels"), keys.split(QStringLiteral(" + "))}};
        }
        groups << QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("entries"), rows}};
    }
    return groups;
}

} // namespace tessaly::features::home
