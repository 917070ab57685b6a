#pragma once

#include "core/rooms/people/presence/presence_presentation.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

class SharedCompletion;

// The presence cache of one client: values from sync and from on-demand
// reads of the presence endpoint, which a freshness window and a small
// prefetch queue keep rare.
class MatrixPresenceRepository : public QObject {
    Q_OBJECT
public:
    // Raises PresenceFetchException when the presence cannot be read.
    using Fetch = std::function<QCoro::Task<PresencePresentation>(QString userId)>;
    using Clock = std::function<QDateTime()>;

    static constexpr std::chrono::seconds freshFor{90};
    static constexpr std::chrono::seconds fetchTimeout{10};
    static constexpr int maxPrefetches = 4;
    static constexpr std::chrono::seconds watchedRefreshEvery{30};
    static constexpr int watchedRefreshWorkers = 4;

    MatrixPresenceRepository(Fetch fetch, std::function<bool()> isOnline, Clock now = {});
    // Reads the client's presence endpoint; online while connectivity says so.
    explicit MatrixPresenceRepository(platform::matrix::MatrixClient& client);
    ~MatrixPresenceRepository() override;

    // The cached value on a later turn, then every value published for the
    // user, while the context lives and until clear.
    QMetaObject::Connection watch(const QString& userId, QObject* context,
                                  std::function<void(const PresencePresentation&)> listener);
    // The cached value while fresh (unless forced), else a read; never fails:
    // a failed read gives an unknown presence with its reason.
    QCoro::Task<PresencePresentation> refresh(QString userId, bool force = false);
    std::optional<PresencePresentation> cached(const QString& userId) const;
    // Published less than freshFor ago, unknown values included.
    bool isFresh(const QString& userId) const;
    // A background refresh, unless offline, fresh, in flight or queued.
    void prefetch(const QString& userId);
    // Forced refreshes of every watched user, 4 at a time; at most one run
    // per watchedRefreshEvery, none while offline.
    QCoro::Task<void> refreshWatched();
    // A value that came with sync.
    void ingest(const QString& userId, const PresencePresentation& presentation);
    // Forgets everything; reads still running publish nothing.
    void clear();

Q_SIGNALS:
    void changes(const QString& userId);
    void published(const QString& userId, const tessaly::core::PresencePresentation& presentation);

private:
    struct Pending;

    QCoro::Task<void> run(QString userId, std::shared_ptr<Pending> pending);
    static QCoro::Task<void> refreshWatchedWorker(QPointer<MatrixPresenceRepository> self,
                                                  std::shared_ptr<QStringList> remaining, int generation);
    void publish(const QString& userId, const PresencePresentation& presentation);
    void drain();

    Fetch fetch_;
    std::function<bool()> isOnline_;
    Clock now_;
    QHash<QString, PresencePresentation> cache_;
    QHash<QString, QDateTime> fetchedAt_;
    QHash<QString, std::shared_ptr<Pending>> inFlight_;
    QStringList queue_;
    int prefetching_ = 0;
    int generation_ = 0;
    // Listening contexts per watched user.
    QHash<QString, int> watchers_;
    std::shared_ptr<SharedCompletion> watchedRun_;
    std::optional<QDateTime> lastWatchedRefresh_;
};

} // namespace tessaly::core
