#pragma once

#include "core/l10n/localized_labels.h"

#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The texts of the post card's comments sheet and its composer in the
// interface language, by role.
class CommentsSheetLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit CommentsSheetLabels(QObject* parent = nullptr);
};

} // namespace tessaly::features::social
