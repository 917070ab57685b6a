#pragma once

#include "core/rooms/people/direct_peer_profile.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// The profiles of the direct-chat peers of one login. Views ask for the peers
// they show; missing ones are fetched at most four at a time, the newest
// request first, and a peer without a usable name is not asked again for 60 s.
class DirectPeerProfileRepository : public QObject {
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<DirectPeerProfile>(QString userId)>;
    using Clock = std::function<qint64()>; // milliseconds

    static constexpr int kMaxInFlight = 4;
    static constexpr qint64 kFailureBlockMs = 60'000;

    DirectPeerProfileRepository(Fetch fetch, std::function<bool()> isOnline, Clock nowMs = {});
    // Fetches through the client's profile lookup while the connection is online.
    explicit DirectPeerProfileRepository(platform::matrix::MatrixClient& client);
    ~DirectPeerProfileRepository() override;

    std::optional<DirectPeerProfile> cached(const QString& userId) const;
    // Never fails: an unknown peer gives the empty profile.
    QCoro::Task<DirectPeerProfile> requestVisible(QString userId);
    // A name already known from room state.
    void ingestMemberIdentity(const QString& userId, const DirectPeerProfile& profile);
    // Forgets everything; every open request gets the empty profile.
    void clear();

Q_SIGNALS:
    void changed();

private:
    struct Request;

    void drain();
    QCoro::Task<void> run(std::shared_ptr<Request> request);
    void answerOpenRequests();

    Fetch fetch_;
    std::function<bool()> isOnline_;
    Clock nowMs_;
    QHash<QString, DirectPeerProfile> cache_;
    QHash<QString, qint64> failedAtMs_;
    QHash<QString, std::shared_ptr<Request>> pending_;
    std::vector<std::shared_ptr<Request>> queue_;
    int active_ = 0;
    int generation_ = 0;
};

} // namespace tessaly::core
