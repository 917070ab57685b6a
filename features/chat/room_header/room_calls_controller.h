#pragma once

#include "features/chat/room_header/timeline_follower.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::chat {

// The room's group-call meeting and its call history. Each group call gets
// its own meeting name; the link shown, copied and sent is that meeting's,
// without the user's name. A link that could not be sent opens nothing.
class RoomCallsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString chatName READ chatName WRITE setChatName NOTIFY chatNameChanged)
    Q_PROPERTY(bool meetingVideo READ meetingVideo NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingLink READ meetingLink NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingText READ meetingText NOTIFY meetingChanged)
    Q_PROPERTY(bool sendingLink READ sendingLink NOTIFY meetingChanged)
    // Rows of the loaded part of the timeline, newest first: id, video,
    // outgoing, outcome text, time text.
    Q_PROPERTY(QVariantList historyRows READ historyRows NOTIFY historyChanged)
    Q_PROPERTY(bool historyHasMore READ historyHasMore NOTIFY historyChanged)
    Q_PROPERTY(bool historyLoading READ historyLoading NOTIFY historyChanged)
    Q_PROPERTY(bool historyLoadFailed READ historyLoadFailed NOTIFY historyChanged)

public:
    explicit RoomCallsController(QObject* parent = nullptr);
    RoomCallsController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~RoomCallsController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString chatName() const { return chatName_; }
    void setChatName(const QString& name);
    bool meetingVideo() const { return video_; }
    QString meetingLink() const;
    QString meetingText() const;
    bool sendingLink() const { return sending_; }
    QVariantList historyRows() const;
    bool historyHasMore() const;
    bool historyLoading() const { return historyLoading_; }
    bool historyLoadFailed() const { return historyLoadFailed_; }

    // A new meeting for the room; false, with feedback, without a client.
    Q_INVOKABLE bool prepareMeeting(bool video);
    Q_INVOKABLE void copyMeetingLink();
    // Sends the invitation into the room, then opens the meeting; a failed
    // send is reported and opens nothing.
    Q_INVOKABLE void sendMeetingLinkAndJoin();
    Q_INVOKABLE void joinMeeting();
    Q_INVOKABLE void loadMoreHistory();
    // The row's video flag when it may be called back from this room: a row
    // of this room whose kind is known, in a room that is not a group; else -1.
    Q_INVOKABLE int callAgainKind(const QString& rowId, bool isGroup) const;
    // Follows the room's timeline for the history sheet while it is open.
    Q_INVOKABLE void followHistory(bool open);

Q_SIGNALS:
    void roomIdChanged();
    void chatNameChanged();
    void meetingChanged();
    void historyChanged();
    void feedback(const QString& text);

private:
    QString displayName() const;

    platform::ProviderContainer& providers_;
    QString roomId_;
    QString chatName_;
    QString host_;
    QString meetingName_;
    QString displayName_;
    bool video_ = false;
    bool sending_ = false;
    bool historyOpen_ = false;
    bool historyLoading_ = false;
    bool historyLoadFailed_ = false;
    TimelineFollower timeline_;
};

} // namespace tessaly::features::chat
