#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The texts of a post's own pages in the interface language, by role.
class PostPagesLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PostPagesLabels(QObject* parent = nullptr);

    static QString text(const char* role, const QString& languageCode);
};

} // namespace tessaly::features::social
