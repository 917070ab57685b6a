#pragma once

#include "features/ai/tag_suggestions/face_user_label.h"

#include <QHash>
#include <QStringList>
#include <map>

namespace tessaly::features::ai {

// Rooms in a fixed order with the member records the test gives; counts
// every lookup and every fetch it is asked for.
struct CountingMemberRooms final : FaceMemberRooms {
    struct Counts {
        QHash<QString, int> lookups;
        QStringList fetches;
    };

    std::vector<QString> order;
    std::map<std::pair<QString, QString>, FaceMemberRecord> records;
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();

    std::vector<QString> roomIds() const override { return order; }
    std::optional<FaceMemberRecord> member(const QString& roomId, const QString& userId) const override
    {
        ++counts->lookups[userId];
        const auto found = records.find({roomId, userId});
        if (found == records.end())
            return std::nullopt;
        return found->second;
    }
    void fetchMember(const QString& roomId, const QString& userId) override
    {
        counts->fetches << roomId + u' ' + userId;
    }
};

} // namespace tessaly::features::ai
