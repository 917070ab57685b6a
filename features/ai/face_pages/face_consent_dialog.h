#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tessaly::features::ai {

// The face data agreement as the consent page renders it.
class FaceConsentTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString document READ document CONSTANT)

public:
    using QObject::QObject;

    static QString document();
};

// Pushes the consent page over the navigator that holds the context and
// waits for its answer: true only through its accept button; declining,
// the back action or any other way off the page give false, as does a
// context without a navigator.
QCoro::Task<bool> showFaceConsentDialog(QQuickItem* context, bool renewal = false);

} // namespace tessaly::features::ai
