#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::core {

// Group calls are meetings on the organisation's video-meeting web server,
// not Matrix calls. Each call gets a meeting name of its own, drawn at
// random: a name derived from the room would let anyone who once learnt it
// join every later call of that room.
class OrvexMeetService {
public:
    OrvexMeetService() = delete;

    // TESSALY_MEET_HOST, else "meet." and the organisation's domain.
    static QString serverHost(const QString& organisationDomain);
    // "veska_" and 128 random bits in hex.
    static QString newMeetingName();
    // https://host/name, and with a display name that is not blank the
    // fragment userInfo.displayName="<the name, URI-component encoded>".
    static QString meetUrl(const QString& host, const QString& meetingName, const QString& displayName = {});
    // Three lines: the call kind and group name, the invitation, and the
    // link with an empty fragment, never the inviter's name.
    static QString formatInviteMessage(bool video, const QString& host, const QString& meetingName,
                                       const QString& groupName);
    // Opens the meeting in the external browser; false when nothing opened it.
    static QCoro::Task<bool> launchMeeting(QString host, QString meetingName, QString displayName);
};

} // namespace tessaly::core
