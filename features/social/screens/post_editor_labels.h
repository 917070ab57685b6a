#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The post editor's texts in the interface language, by role.
class PostEditorLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PostEditorLabels(QObject* parent = nullptr);

    // One role's text; the role itself when the table has none.
    static QString text(const char* role, const QString& languageCode);
};

} // namespace tessaly::features::social
