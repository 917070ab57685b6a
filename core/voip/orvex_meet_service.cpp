/*
 * Puts together the host, meeting name and link of a group meeting, the chat message that invites
 * to it, and the step that opens it in a browser. The methods keep no state, so the caller must
 * pass the same host and meeting name to the invitation and to launchMeeting for both to lead to
 * one meeting.
 */
#include "core/voip/orvex_meet_service.h"

#include "core/services/system_launcher.h"
#include "platform/crypto/secure_random.h"

#include <QDebug>
#include <QUrl>

namespace tessaly::core {

QString OrvexMeetService::serverHost(const QString& organisationDomain)
{
    const QString configured = qEnvironmentVariable("TESSALY_MEET_HOST").trimmed();
    return configured.isEmpty() ? QStringLiteral("meet.") + organisationDomain : configured;
}

QString OrvexMeetService::newMeetingName()
{
    return QStringLiteral("veska_") + QString::fromLatin1(platform::crypto::randomBytes(16).toHex());
}

QString OrvexMeetService::meetUrl(const QString& host, const QString& meetingName, const QString& displayName)
{
    QString url = QStringLiteral("https://") + host + u'/' + meetingName;
    // The name sits between quotation marks, so its own must be encoded: An "B" becomes
    // An%20%22B%22. Being in the fragment, it is not part of the browser's HTTP request.
    if (const QString name = displayName.trimmed(); !name.isEmpty())
        url += QStringLiteral("#userInfo.displayName=\"") + QString::fromLatin1(QUrl::toPercentEncoding(name, "!~*'()")) +
               u'"';
    return url;
}

QString OrvexMeetService::formatInviteMessage(bool video, const QString& host, const QString& meetingName,
                                              const QString& groupName)
{
    return QStringLiteral("📞 ") + (video ? QStringLiteral("Cuộc gọi video nhóm") : QStringLiteral("Cuộc gọi thoại nhóm")) +
           QStringLiteral(": \"") + groupName + QStringLiteral("\"\nBấm vào liên kết bên dưới để tham gia cuộc họp trực tuyến:\n") +
           meetUrl(host, meetingName) + u'#';
}

QCoro::Task<bool> OrvexMeetService::launchMeeting(QString host, QString meetingName, QString displayName)
{
    // Used only to word the log line if opening fails; the attempt is made either way.
    const bool hasLauncher = SystemLauncher::plugin() != nullptr;
    if (!co_await SystemLauncher::open(QUrl(meetUrl(host, meetingName, displayName)))) {
        qDebug() << "Lỗi mở Orvex Meet:" << (hasLauncher ? "the browser did not open it" : "no URL launcher");
        co_return false;
    }
    co_return true;
}

} // namespace tessaly::core
