#pragma once

#include "shared/widgets/presence/presence_enums.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// Wording and classification of the small status views.
class IndicatorRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Empty for an active account.
    Q_INVOKABLE QString availabilityLabel(tessaly::widgets::Availability::Status status) const;
    // The member lists' label of a membership; empty for none.
    Q_INVOKABLE QString membershipLabel(tessaly::widgets::Membership::State state) const;
    Q_INVOKABLE QColor membershipColor(tessaly::widgets::Membership::State state) const;
    // Locked and blocked senders get the red badge.
    Q_INVOKABLE bool isAlarmingSenderStatus(const QString& label) const;
    // Vertical offset in pixels of typing dot `index` at `phase` (0 to 1) of its period.
    Q_INVOKABLE double typingDotOffset(double phase, int index) const;
};

} // namespace tessaly::widgets
