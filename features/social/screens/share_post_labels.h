#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The share sheet's texts and snack bars in the interface language, by role.
class SharePostLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SharePostLabels(QObject* parent = nullptr);

    // One role's text in that language, for the sheet's messages.
    static QString text(const char* role, const QString& languageCode);
};

} // namespace tessaly::features::social
