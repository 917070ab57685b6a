#include "core/notifications/notification_diagnostics.h"

#include "core/utils/debug_console.h"
#include "platform/crypto/sha256.h"

#include <nlohmann/json.hpp>

namespace tessaly::core::NotificationDiagnostics {
namespace {

QString shortHash(const char* kind, const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("unknown");
    return hashOfTexts({QStringLiteral("notifdiag-v1"), QString::fromLatin1(kind), value}).left(12);
}

} // namespace

QString hashOfTexts(std::initializer_list<QString> texts)
{
    nlohmann::json array = nlohmann::json::array();
    for (const QString& text : texts)
        array.push_back(text.toStdString());
    // Compact, with every character but quotes, backslashes and controls as it is.
    return platform::crypto::sha256Hex(QByteArray::fromStdString(array.dump()));
}

void record(const QString& eventId, const QString& isolate, const QString& roomId, const QString& stage,
            const QString& owner, const QString& decision, std::optional<bool> delivered)
{
    QString line = QStringLiteral("[NOTIFDIAG] isolate=") + isolate + QStringLiteral(" stage=") + stage
                   + QStringLiteral(" room=") + shortHash("room", roomId) + QStringLiteral(" event=")
                   + shortHash("event", eventId) + QStringLiteral(" owner=") + shortHash("owner", owner);
    if (!decision.isEmpty())
        line += QStringLiteral(" decision=") + decision;
    if (delivered)
        line += QStringLiteral(" delivered=") + (*delivered ? QStringLiteral("true") : QStringLiteral("false"));
    debugConsole(line);
}

} // namespace tessaly::core::NotificationDiagnostics
