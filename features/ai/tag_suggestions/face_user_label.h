#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::features::ai {

// A room's member record of a user, as far as a label reads it.
struct FaceMemberRecord {
    QString membership;
    std::optional<QString> displayName;
    // The name of the record before this one, for a member who left.
    std::optional<QString> previousDisplayName;
};

// The rooms a label is looked up in, in the client's order.
class FaceMemberRooms {
public:
    virtual ~FaceMemberRooms() = default;
    virtual std::vector<QString> roomIds() const = 0;
    virtual std::optional<FaceMemberRecord> member(const QString& roomId, const QString& userId) const = 0;
    // Asks for the room's member records in the background; nobody waits
    // for the answer and its errors are dropped.
    virtual void fetchMember(const QString& roomId, const QString& userId) = 0;
};

// The signed-in client's rooms; none without a client.
std::unique_ptr<FaceMemberRooms> signedInFaceMemberRooms();

// The name of the first room that knows the user by one, else the cleaned
// id. A room without the user's record is asked for it.
QString faceUserLabel(FaceMemberRooms* rooms, const QString& userId);

} // namespace tessaly::features::ai
