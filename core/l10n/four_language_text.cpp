/*
 * Picks one of four UTF-8 strings by exact match on the label set's language code; a code such as
 * "zh-TW" would get the English text.
 */
#include "core/l10n/four_language_text.h"

#include "core/l10n/app_localizations.h"

namespace tessaly::core {

QString FourLanguageText::in(const L10n& l10n) const
{
    const QString language = l10n.languageCode();
    if (language == QStringLiteral("zh"))
        return QString::fromUtf8(zh);
    if (language == QStringLiteral("vi"))
        return QString::fromUtf8(vi);
    if (language == QStringLiteral("km"))
        return QString::fromUtf8(km);
    return QString::fromUtf8(en);
}

} // namespace tessaly::core
