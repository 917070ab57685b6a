#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// The users we had verified whose cross-signing identity changed while we
// were signed in, each until the account changes; an acknowledged change
// keeps its row without the action.
class IdentityChangeNotices {
public:
    // A further change of the same user opens a new notice.
    void record(const QString& userId, const QDateTime& at);
    // False when the user has no open notice.
    bool acknowledge(const QString& userId);
    void clear() { notices_.clear(); }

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
};

} // namespace tessaly::core
