/*
 * Turns a table of roles and texts into a map for one language and rebuilds the whole map when the
 * language changes. The table is held as a span, so it must outlive the object.
 */
#include "core/l10n/localized_labels.h"

#include "core/l10n/app_localizations.h"

#include <cstring>

namespace tessaly::core {

LocalizedLabels::LocalizedLabels(std::span<const LocalizedLabel> table, QObject* parent)
    : QObject(parent), table_(table), texts_(textsIn(table, QString()))
{
}

QVariantMap LocalizedLabels::textsIn(std::span<const LocalizedLabel> table, const QString& languageCode)
{
    const auto l10n = lookupL10n(resolveL10nLanguage(languageCode));
    QVariantMap out;
    // A repeated role keeps its last text here, while textIn returns the first, so roles must be
    // unique within a table.
    for (const LocalizedLabel& label : table)
        out.insert(QString::fromLatin1(label.role), label.text.in(*l10n));
    return out;
}

QString LocalizedLabels::textIn(std::span<const LocalizedLabel> table, const char* role, const QString& languageCode)
{
    for (const LocalizedLabel& label : table) {
        if (std::strcmp(label.role, role) == 0)
            return label.text.in(*lookupL10n(resolveL10nLanguage(languageCode)));
    }
    return QString::fromLatin1(role);
}

void LocalizedLabels::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    // Both fields change before the signal, so views that read them back on it see a matching
    // pair.
    languageCode_ = code;
    texts_ = textsIn(table_, code);
    Q_EMIT changed();
}

} // namespace tessaly::core
