#include "features/home/navigation/language_labels.h"

namespace tessaly::features::home {

LanguageLabels::LanguageLabels(Table table, QObject* parent) : QObject(parent), table_(table), labels_(table(QString()))
{
}

void LanguageLabels::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    labels_ = table_(code);
    Q_EMIT changed();
}

} // namespace tessaly::features::home
