#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The texts of a post's own screen and its comment composer in the interface
// language, by role.
class PostDetailLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PostDetailLabels(QObject* parent = nullptr);
};

} // namespace tessaly::features::social
