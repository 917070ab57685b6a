#pragma once

#include "platform/matrix/room.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

class MatrixService;

struct RoomInfo {
    QString roomId;
    QString title;
    QString membership;
    int unreadCount = 0;
    bool markedUnread = false;

    bool operator==(const RoomInfo&) const = default;
};

// The rooms of the current client as the views see them.
class MatrixRoomService : public QObject {
    Q_OBJECT
public:
    static MatrixRoomService& instance(MatrixService& session);
    // The service only when something already created it.
    static MatrixRoomService* existing();

    std::vector<RoomInfo> getRooms() const;
    std::optional<RoomInfo> getRoomInfoById(const QString& roomId) const;
    std::optional<platform::matrix::Room> getRoomById(const QString& roomId) const;
    QCoro::Task<std::vector<platform::matrix::RoomMember>> getRoomMembers(QString roomId);
    // Drops everything of the previous account.
    void resetForNewAccount(bool rebindListeners = true);
    int generation() const { return generation_; }

Q_SIGNALS:
    void roomListChanged(const std::vector<tessaly::core::RoomInfo>& rooms);

private:
    explicit MatrixRoomService(MatrixService& session);
    void bindListeners();

    MatrixService& session_;
    int generation_ = 0;
    QMetaObject::Connection syncConnection_;
};

} // namespace tessaly::core
