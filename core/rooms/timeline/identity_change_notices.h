#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// The users we had verified whose cross-signing identity changed, each
// until the account changes; an acknowledged change keeps its row without
// the action.
class IdentityChangeNotices {
public:
    // A further change of the same user opens a new notice.
    void record(const QString& userId, const QDateTime& at);
    // Once per room, a notice for each member without one whose change is
    // still unacknowledged: changes kept from an earlier run.
    void recordKept(const platform::matrix::Room& room, const std::function<bool(const std::string& userId)>& changed,
                    const QDateTime& at);
    // False when the user has no open notice.
    bool acknowledge(const QString& userId);
    void clear()
    {
        notices_.clear();
        checkedRooms_.clear();
    }

    // A notice row for each recorded user who is a joined or invited member of
    // the encrypted room; nameOf gives the name it shows.
    std::vector<TimelineMessage> rowsFor(const platform::matrix::Room& room,
                                         const std::function<QString(const QString& userId)>& nameOf) const;

private:
    struct Notice {
        QDateTime at;
        bool acknowledged = false;
    };
    QHash<QString, Notice> notices_;
    QSet<std::string> checkedRooms_;
};

} // namespace tessaly::core
