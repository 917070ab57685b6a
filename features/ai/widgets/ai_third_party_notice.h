#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tessaly::features::ai {

// The dialog's state: its body naming the service and the "don't ask" tick.
class AiThirdPartyNoticeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by AiThirdPartyNotice")
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY rememberChanged)

public:
    explicit AiThirdPartyNoticeController(QString body, QObject* parent = nullptr);

    QString body() const { return body_; }
    bool remember() const { return remember_; }
    void setRemember(bool remember);

    // Closes with the answer; later calls do nothing.
    Q_INVOKABLE void finish(bool accepted);

Q_SIGNALS:
    void rememberChanged();
    void finished(bool accepted);

private:
    QString body_;
    bool remember_ = false;
    bool finished_ = false;
};

// The consent asked once before a description goes to the public
// text-to-image service.
class AiThirdPartyNotice {
public:
    AiThirdPartyNotice() = delete;

    static QString ackKey(const QString& userKey);
    // The signed-in user's id as the client holds it, else "anonymous".
    static QString userKey();
    // The host of the illustration service the deployment set.
    static QString serviceDomain();
    static QString bodyText(const QString& domain);

    // True when acknowledged before on this device or accepted now; a tick
    // with "Tiếp tục" keeps the acknowledgement.
    static QCoro::Task<bool> confirmIllustration(QQuickItem* context);
};

} // namespace tessaly::features::ai
