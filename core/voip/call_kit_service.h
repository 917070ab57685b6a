#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace tessaly::core {

// The bridge to a native call user interface. The desktop has none: every
// command only writes a debug note and the bridge never calls back.
class CallKitService {
public:
    static CallKitService& instance();

    std::function<std::optional<QString>()> activeCallIdProvider;
    std::function<void(const QString& callId, const QVariantMap& extra)> onAnswer;
    std::function<void(const QString& callId)> onDecline;
    std::function<void(const QString& callId)> onEnd;
    std::function<void(const QString& callId)> onTimeout;

    QCoro::Task<void> initialize();
    QCoro::Task<void> showIncomingCall(QString callId, QString callerAvatarUrl, QString callerName, bool video,
                                       QString roomId);
    QCoro::Task<void> startOutgoingCall(QString callId, QString avatarUrl, QString displayName, bool video,
                                        QString roomId);
    QCoro::Task<void> reportCallConnected(QString callId);
    QCoro::Task<void> endCall(QString callId);
    QCoro::Task<void> endAllCalls() { co_return; }
    // The calls the native interface shows; none here.
    QVariantList getActiveCalls() const { return {}; }
    // Ends every native call other than the one the app considers active.
    QCoro::Task<void> reconcileActiveCalls();

private:
    CallKitService() = default;
    // Where a native component would get the command; nothing here.
    void sendNativeCommand(const QString& command, const QVariantMap& arguments) const;
};

} // namespace tessaly::core
