/*
 * Sorts key-backup downloads by the shape of their request path and keeps a process-wide session
 * counter.
 */
#include "core/services/chat_interaction_perf_probe.h"

#include <QRegularExpression>

namespace tessaly::core {
namespace {

int& currentSession()
{
    // Starts at 0 and has no lock, so calls from several threads would need one.
    static int session = 0;
    return session;
}

} // namespace

std::optional<QString> ChatInteractionPerfProbe::backupKind(const QByteArray& method, const QUrl& url)
{
    // Kept encoded so that a "%2F" inside an id does not split it into two segments.
    const QString path = url.path(QUrl::FullyEncoded);
    if (method != "GET" || !path.startsWith(QStringLiteral("/_matrix/client/"))
        || !path.contains(QStringLiteral("/room_keys/")))
        return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral(
        "^/_matrix/client/(?:v3|r0|unstable)/room_keys/(version|keys)(?:/([^/]+))?(?:/([^/]+))?$"));
    const QRegularExpressionMatch match = pattern.match(path);
    if (!match.hasMatch())
        return std::nullopt;
    // "keys" alone is "all", "keys/r" is "room" and "keys/r/s" is "session"; "version/3" names one
    // version and gives nothing.
    const bool hasSecond = match.capturedLength(2) > 0;
    if (match.captured(1) == QStringLiteral("version"))
        return hasSecond ? std::nullopt : std::optional<QString>(QStringLiteral("version"));
    if (match.capturedLength(3) > 0)
        return QStringLiteral("session");
    return hasSecond ? QStringLiteral("room") : QStringLiteral("all");
}

void ChatInteractionPerfProbe::resetForSession()
{
    ++currentSession();
}

int ChatInteractionPerfProbe::sessionNumber()
{
    return currentSession();
}

} // namespace tessaly::core
