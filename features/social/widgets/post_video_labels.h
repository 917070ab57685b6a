#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The texts of the feed's film player and media viewer in the interface
// language, by role.
class PostVideoLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PostVideoLabels(QObject* parent = nullptr);
};

} // namespace tessaly::features::social
