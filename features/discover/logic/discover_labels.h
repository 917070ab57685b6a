#pragma once

#include "core/l10n/localized_labels.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::discover {

// The discover hub's texts in the interface language, by role, and its
// fixed utility entries, whose titles read the same in every language.
class DiscoverLabels : public core::LocalizedLabels {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList miniApps READ miniApps CONSTANT)
    Q_PROPERTY(QVariantMap officeApp READ officeApp CONSTANT)

public:
    explicit DiscoverLabels(QObject* parent = nullptr);

    // {title, icon, colour, route} of the ten fixed entries, in order.
    static QVariantList miniApps();
    // The office portal's entry: no route, the office entry opens it.
    static QVariantMap officeApp();
};

} // namespace tessaly::features::discover
