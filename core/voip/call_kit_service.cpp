/*
 * Turns call events into named commands, each with a map of arguments and a debug note.
 * sendNativeCommand drops what it is given, so the note is the only visible effect of a command.
 * The command methods are coroutines that never suspend: each one has finished by the time its
 * caller gets the task back. reconcileActiveCalls compares the listed native calls with the id
 * from activeCallIdProvider and ends the others through endCall.
 */
#include "core/voip/call_kit_service.h"

#include "core/utils/debug_console.h"

namespace tessaly::core {

CallKitService& CallKitService::instance()
{
    // Built on first use, and the language makes that thread-safe. The callback members are
    // therefore shared by the whole process.
    static CallKitService service;
    return service;
}

void CallKitService::sendNativeCommand(const QString&, const QVariantMap&) const {}

QCoro::Task<void> CallKitService::initialize()
{
    co_await reconcileActiveCalls();
    debugConsole(QStringLiteral("ℹ️ Bỏ qua khởi tạo CallKit (nền tảng không hỗ trợ)"));
}

// The unnamed parameter, the avatar URL, goes nowhere, and callerName reaches only the debug note.
QCoro::Task<void> CallKitService::showIncomingCall(QString callId, QString, QString callerName, bool video,
                                                   QString roomId)
{
    sendNativeCommand(QStringLiteral("showIncomingCall"),
                      {{QStringLiteral("callId"), callId},
                       {QStringLiteral("roomId"), roomId},
                       {QStringLiteral("isVideo"), video},
                       {QStringLiteral("extra"),
                        QVariantMap{{QStringLiteral("roomId"), roomId},
                                    {QStringLiteral("isVideo"), video},
                                    {QStringLiteral("platform"), QStringLiteral("windows")}}}});
    // The two-argument arg() fills both places in one pass, so a caller name that contains "%2" is
    // printed as it stands.
    debugConsole(QStringLiteral("📲 Incoming call from %1 (%2)")
                     .arg(callerName, video ? QStringLiteral("Video") : QStringLiteral("Voice")));
    // With nothing to await, this statement is what makes the function a coroutine and yields the
    // finished task.
    co_return;
}

QCoro::Task<void> CallKitService::startOutgoingCall(QString callId, QString, QString displayName, bool video,
                                                    QString roomId)
{
    sendNativeCommand(QStringLiteral("startOutgoingCall"),
                      {{QStringLiteral("callId"), callId},
                       {QStringLiteral("roomId"), roomId},
                       {QStringLiteral("isVideo"), video},
                       {QStringLiteral("extra"), QVariantMap{{QStringLiteral("roomId"), roomId},
                                                             {QStringLiteral("isVideo"), video},
                                                             {QStringLiteral("outgoing"), true}}}});
    debugConsole(QStringLiteral("📲 Outgoing call to ") + displayName);
    co_return;
}

QCoro::Task<void> CallKitService::reportCallConnected(QString callId)
{
    sendNativeCommand(QStringLiteral("reportCallConnected"), {{QStringLiteral("callId"), callId}});
    debugConsole(QStringLiteral("📲 Call connected: ") + callId);
    co_return;
}

QCoro::Task<void> CallKitService::endCall(QString callId)
{
    sendNativeCommand(QStringLiteral("endCall"), {{QStringLiteral("callId"), callId}});
    debugConsole(QStringLiteral("📲 Call ended: ") + callId);
    co_return;
}

QCoro::Task<void> CallKitService::reconcileActiveCalls()
{
    // An unset provider and a provider without an active call both give nullopt, which differs
    // from every id, so all listed calls with a usable id are then ended.
    const std::optional<QString> active = activeCallIdProvider ? activeCallIdProvider() : std::nullopt;
    for (const QVariant& call : getActiveCalls()) {
        if (call.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariant id = call.toMap().value(QStringLiteral("id"));
        // With "a" active and the ids "a", "b" and "" listed, only "b" is ended.
        if (id.typeId() == QMetaType::QString && !id.toString().isEmpty() && id.toString() != active)
            co_await endCall(id.toString());
    }
}

} // namespace tessaly::core
