#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The AI post writer's own texts in the interface language, by role: the
// dialog's captions and buttons and the composer's snack bars.
class AiPostWriterLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit AiPostWriterLabels(QObject* parent = nullptr);

    // One role's text; the role itself when the table has none.
    static QString text(const char* role, const QString& languageCode);
};

} // namespace tessaly::features::social
