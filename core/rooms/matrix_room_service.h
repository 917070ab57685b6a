#pragma once

#include "core/notifications/personal_message_reminder.h"
#include "core/rooms/room_info.h"
#include "core/rooms/starred_message.h"
#include "platform/matrix/room.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class Timeline;
struct SyncChanges;
}

namespace tessaly::core {

class MatrixService;

// The rooms of the current client as the views see them.
class MatrixRoomService : public QObject {
    Q_OBJECT
public:
    static MatrixRoomService& instance(MatrixService& session);
    // The service only when something already created it.
    static MatrixRoomService* existing();

    // Joined and invited rooms that are not spaces, sorted; empty when logged out.
    std::vector<RoomInfo> getRooms() const;
    // Each stream calls back with the current value now and with every later one.
    QMetaObject::Connection roomListStream(QObject* context, std::function<void(const std::vector<RoomInfo>&)> listener);
    std::optional<RoomInfo> getRoomInfoById(const QString& roomId) const;
    std::optional<platform::matrix::Room> getRoomById(const QString& roomId) const;
    QCoro::Task<std::vector<platform::matrix::RoomMember>> getRoomMembers(QString roomId);

    // Latest star first.
    std::vector<StarredMessage> getStarredMessages() const;
    std::vector<StarredMessage> getStarredMessagesInRoom(const QString& roomId) const;
    QMetaObject::Connection starredMessagesStream(QObject* context,
                                                  std::function<void(const std::vector<StarredMessage>&)> listener);
    QStringList getPinnedEventIds(const QString& roomId) const;
    QMetaObject::Connection pinnedEventIdsStream(const QString& roomId, QObject* context,
                                                 std::function<void(const QStringList&)> listener);

    // The room's timeline, open and following sync while any holder keeps it;
    // none without a signed-in client.
    std::shared_ptr<platform::matrix::Timeline> retainRoomTimeline(const QString& roomId);

    // Drops everything of the previous account.
    void resetForNewAccount(bool rebindListeners = true);
    int generation() const { return generation_; }

Q_SIGNALS:
    void roomListChanged(const std::vector<tessaly::core::RoomInfo>& rooms);
    void starredMessagesChanged(const std::vector<tessaly::core::StarredMessage>& messages);
    void pinnedEventIdsChanged(const QString& roomId, const QStringList& eventIds);

private:
    explicit MatrixRoomService(MatrixService& session);
    void bindListeners();
    void onSync(const platform::matrix::SyncChanges& changes);
    RoomInfoInputs roomInfoInputs() const;
    // Loads the fired reminders once and arms the ones the account holds;
    // at most every 30 s.
    void scheduleKnownReminders();
    void schedulePersonalReminders();
    // Those still ahead, earliest first.
    std::vector<PersonalMessageReminder> personalReminders() const;

    MatrixService& session_;
    int generation_ = 0;
    QMetaObject::Connection syncConnection_;
    QHash<QString, std::weak_ptr<platform::matrix::Timeline>> timelines_;
    QElapsedTimer lastReminderScan_;
};

} // namespace tessaly::core
