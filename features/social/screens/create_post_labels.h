#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The texts of the post composer in the interface language, by role.
class CreatePostLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CreatePostLabels(QObject* parent = nullptr);

    // One role's text; the role itself when the table has none.
    static QString text(const char* role, const QString& languageCode);
};

} // namespace tessaly::features::social
