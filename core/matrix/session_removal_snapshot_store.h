#pragma once

#include "platform/matrix/matrix_client.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

// The token of one load of the device list: which client, user, device and homeserver it was for.
struct SessionRemovalSnapshotOwner {
    QPointer<platform::matrix::MatrixClient> client;
    std::optional<std::string> userId;
    std::optional<std::string> deviceId;
    QUrl homeserver;
    int generation = 0;

    bool matches(const platform::matrix::MatrixClient& other) const
    {
        return client == &other && other.isLogged() && userId && deviceId && !homeserver.isEmpty()
            && userId == other.userId() && deviceId == other.deviceId() && homeserver == other.homeserver();
    }
    bool operator==(const SessionRemovalSnapshotOwner& other) const
    {
        return client == other.client && userId == other.userId && deviceId == other.deviceId
            && homeserver == other.homeserver && generation == other.generation;
    }
};

// Keeps a late device list, or one loaded for another account, off the screen.
template <class Row>
class SessionRemovalSnapshotStore {
public:
    SessionRemovalSnapshotOwner begin(platform::matrix::MatrixClient& client)
    {
        snapshot_.reset();
        owner_.reset();
        selection.clear();
        ++generation_;
        return {&client, client.userId(), client.deviceId(), client.homeserver(), generation_};
    }
    bool accepts(const SessionRemovalSnapshotOwner& owner, const platform::matrix::MatrixClient& client) const
    {
        return owner.generation == generation_ && owner.matches(client);
    }
    bool publish(const SessionRemovalSnapshotOwner& owner, const platform::matrix::MatrixClient& client,
                 std::vector<Row> rows)
    {
        if (!accepts(owner, client))
            return false;
        snapshot_ = std::move(rows);
        owner_ = owner;
        return true;
    }
    bool isCurrent(const SessionRemovalSnapshotOwner& owner, const platform::matrix::MatrixClient& client) const
    {
        return owner_ && *owner_ == owner && accepts(owner, client);
    }
    const std::optional<std::vector<Row>>& snapshot() const { return snapshot_; }
    // The owner of the published snapshot; none since a load began and until it publishes.
    const std::optional<SessionRemovalSnapshotOwner>& publishedOwner() const { return owner_; }
    int generation() const { return generation_; }

    QSet<QString> selection;

private:
    std::optional<std::vector<Row>> snapshot_;
    std::optional<SessionRemovalSnapshotOwner> owner_;
    int generation_ = 0;
};

} // namespace tessaly::core
