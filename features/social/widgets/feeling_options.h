#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// One feeling a post may carry.
struct FeelingOption {
    QString emoji;
    QString label;

    // What the post keeps: the emoji, a space and the label.
    QString text() const { return emoji + u' ' + label; }
};

// The seven feelings the composer offers, in their fixed order.
const QList<FeelingOption>& feelingOptions();

// The feeling picker's rows: {emoji, label, text}.
class FeelingPickerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList options READ options CONSTANT)

public:
    using QObject::QObject;
    QVariantList options() const;
};

} // namespace tessaly::features::social
