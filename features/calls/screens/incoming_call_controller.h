#pragma once

#include "call_page_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::calls {

// The incoming call page: answer, decline, decline with a reminder 15
// minutes ahead, and closing once the call is over by any other means.
class IncomingCallController : public CallPageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY argumentsChanged)
    Q_PROPERTY(QString callerUserId MEMBER callerUserId_ NOTIFY argumentsChanged)
    Q_PROPERTY(QString callerName MEMBER callerName_ NOTIFY argumentsChanged)
    Q_PROPERTY(bool isVideo MEMBER isVideo_ NOTIFY argumentsChanged)

public:
    explicit IncomingCallController(QObject* parent = nullptr);
    IncomingCallController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~IncomingCallController() override;

    // A failure's text shows at `snackBarContext`: the failed answer ends the
    // call, and with it the page.
    Q_INVOKABLE void accept(QQuickItem* snackBarContext);
    // A failing reject is swallowed; the page closes all the same.
    Q_INVOKABLE void decline();
    // The outcome's snackbar shows at `snackBarContext`, which outlives the page.
    Q_INVOKABLE void remindLater(QQuickItem* snackBarContext);
    // Declines; the location of the room's chat to open instead ("/chat/"
    // and the room id percent-encoded), empty without a room.
    Q_INVOKABLE QString declineForMessage();

Q_SIGNALS:
    void argumentsChanged();
    // The answer was sent: the page gives way to the active call page.
    void accepted();

protected:
    void stateChanged(core::VeskaCallState state) override;

private:
    QCoro::Task<void> answer(QPointer<QQuickItem> snackBarContext);
    void reject();

    QString roomId_;
    QString callerUserId_;
    QString callerName_;
    bool isVideo_ = false;
    bool answering_ = false;
};

} // namespace tessaly::features::calls
