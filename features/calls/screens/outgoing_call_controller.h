#pragma once

#include "call_page_controller.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::calls {

// The outgoing call page: places the call once, shows calling, ringing and
// the end, hangs up a call nobody answered after 30 s with "invite_timeout",
// and closes the page once, 2 s after the end.
class OutgoingCallController : public CallPageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY argumentsChanged)
    Q_PROPERTY(QString calleeUserId MEMBER calleeUserId_ NOTIFY argumentsChanged)
    Q_PROPERTY(bool isVideo MEMBER isVideo_ NOTIFY argumentsChanged)
    // The language of the state label ("vi", "en", "km", "zh").
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY shownStateChanged)
    // "calling", "ringing", "ended" or "rejected".
    Q_PROPERTY(QString shownState READ shownState NOTIFY shownStateChanged)
    Q_PROPERTY(QString stateLabel READ stateLabel NOTIFY shownStateChanged)
    Q_PROPERTY(bool canCancel READ canCancel NOTIFY shownStateChanged)

public:
    explicit OutgoingCallController(QObject* parent = nullptr);
    OutgoingCallController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~OutgoingCallController() override;

    QString shownState() const;
    QString stateLabel() const;
    bool canCancel() const;

    // Places the call; only the first call does anything.
    Q_INVOKABLE void start();
    // Hangs up and closes the page.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void argumentsChanged();
    void shownStateChanged();
    // The call connected: the page gives way to the active call page.
    void connected();
    // The call could not be placed; offerVoice: a video call refused for the
    // camera alone, worth trying again as a voice call.
    void startFailed(const QString& text, bool offerVoice);

protected:
    void stateChanged(core::VeskaCallState state) override;

private:
    QCoro::Task<void> place();
    void show(core::VeskaCallState state);
    void handleNoAnswer();
    void closeAfterEnd();

    QString roomId_;
    QString calleeUserId_;
    bool isVideo_ = false;
    QString languageCode_ = QStringLiteral("vi");
    core::VeskaCallState shown_ = core::VeskaCallState::calling;
    bool started_ = false;
    bool closing_ = false;
    std::shared_ptr<void> noAnswer_;
    std::shared_ptr<void> closeTimer_;
};

} // namespace tessaly::features::calls
