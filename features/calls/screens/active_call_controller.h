#pragma once

#include "call_page_controller.h"

#include <QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::calls {

// The connected call's page: the call time, the controls of a video call
// hiding 5 s after the last tap, the toggles mirroring the call manager, and
// the close once the call is over.
class ActiveCallController : public CallPageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isVideo READ isVideo WRITE setIsVideo NOTIFY isVideoChanged)
    // Counted from the page's opening.
    Q_PROPERTY(QString callTime READ callTime NOTIFY callTimeChanged)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsShownChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY togglesChanged)
    Q_PROPERTY(bool speakerOn READ speakerOn NOTIFY togglesChanged)
    Q_PROPERTY(bool cameraOn READ cameraOn NOTIFY togglesChanged)
    Q_PROPERTY(bool screenSharing READ screenSharing NOTIFY togglesChanged)
    // The renderers' sinks are handed to the video surfaces of the page.
    Q_PROPERTY(QObject* localRenderer READ localRenderer CONSTANT)
    Q_PROPERTY(QObject* remoteRenderer READ remoteRenderer CONSTANT)
    Q_PROPERTY(bool remoteHasVideo READ remoteHasVideo NOTIFY mediaChanged)
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY connectionLabelChanged)
    // The reconnecting state's label while the connection recovers, else empty.
    Q_PROPERTY(QString connectionLabel READ connectionLabel NOTIFY connectionLabelChanged)

public:
    explicit ActiveCallController(QObject* parent = nullptr);
    ActiveCallController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~ActiveCallController() override;

    bool isVideo() const { return isVideo_; }
    void setIsVideo(bool video);
    QString callTime() const { return formatDuration(seconds_); }
    bool controlsShown() const { return controlsShown_; }
    bool muted() const { return muted_; }
    bool speakerOn() const { return speakerOn_; }
    bool cameraOn() const { return cameraOn_; }
    bool screenSharing() const { return screenSharing_; }
    QObject* localRenderer() const;
    QObject* remoteRenderer() const;
    bool remoteHasVideo() const;
    QString connectionLabel() const;

    // "05:09" below an hour, "01:02:03" from then on.
    Q_INVOKABLE static QString formatDuration(qint64 seconds);
    // A stored distance of the preview shown within lower … upper; an upper
    // end below the lower one collapses to the lower end.
    Q_INVOKABLE static double previewDistance(double stored, double lower, double upper);

    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void toggleSpeaker();
    Q_INVOKABLE void toggleVideo();
    Q_INVOKABLE void switchCamera();
    Q_INVOKABLE void toggleScreenShare();
    // Closes the page once the hang-up is done.
    Q_INVOKABLE void hangUp();

Q_SIGNALS:
    void isVideoChanged();
    void callTimeChanged();
    void controlsShownChanged();
    void togglesChanged();
    void mediaChanged();
    void connectionLabelChanged();
    void screenShareFailed(const QString& text);

protected:
    void stateChanged(core::VeskaCallState state) override;

private:
    void tick();
    void startHideControlsTimer();
    QCoro::Task<void> shareScreen();
    QCoro::Task<void> awaitSpeaker();

    bool isVideo_ = false;
    int seconds_ = 0;
    bool controlsShown_ = true;
    bool muted_ = false;
    bool speakerOn_ = false;
    bool cameraOn_ = false;
    bool screenSharing_ = false;
    bool reconnecting_ = false;
    QString languageCode_ = QStringLiteral("vi");
    std::shared_ptr<void> tickTimer_;
    std::shared_ptr<void> hideTimer_;
};

} // namespace tessaly::features::calls
