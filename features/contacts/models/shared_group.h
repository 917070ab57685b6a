#pragma once

#include <QSet>
#include <QString>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::features::contacts {

// A group room the viewer may share with another user.
struct SharedGroup {
    QString roomId;
    QString title;
    // Among the viewer and the viewed user, those whose membership is "join".
    QSet<QString> joinedIds;

    // The trimmed title, or "Nhóm trò chuyện" when it is no usable name.
    QString safeTitle() const;
    bool operator==(const SharedGroup&) const = default;
};

// The candidates whose joined set holds both users, in the given order.
std::vector<SharedGroup> sharedGroupsFor(const std::vector<SharedGroup>& candidates, const QString& viewedUserId,
                                         const QString& viewerUserId);

// Every room the viewer has joined that has no direct-chat peer, as a
// candidate with the joined state of the two users.
std::vector<SharedGroup> sharedGroupCandidates(const std::vector<platform::matrix::Room>& rooms,
                                               const QString& viewerUserId, const QString& viewedUserId);

} // namespace tessaly::features::contacts
