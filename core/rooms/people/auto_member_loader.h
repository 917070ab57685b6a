#pragma once

#include "core/rooms/people/room_members_snapshot_store.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

// A room without a state is idle or loaded.
enum class AutoMemberLoadState { loading, failed };

// Loads the full member lists of the rooms the user opens in the background,
// a few at a time, the latest request first. A room whose load failed is not
// tried again by this loader.
class AutoMemberLoader : public QObject {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<RoomMembersSnapshot>(QString roomId)>;

    static constexpr int maxConcurrent = 2;

    explicit AutoMemberLoader(Load load);

    // Only rooms whose snapshot exists and is not complete yet.
    void schedule(const QString& roomId, const std::optional<RoomMembersSnapshot>& snapshot);
    void cancel(const QString& roomId);
    std::optional<AutoMemberLoadState> stateFor(const QString& roomId) const;
    // Cancels every scheduled load and forgets all state.
    void dispose();

Q_SIGNALS:
    // A room's state changed.
    void changed();

private:
    struct Scheduled {
        QString roomId;
        bool cancelled = false;
    };

    void drain();
    QCoro::Task<void> start(std::shared_ptr<Scheduled> load);
    void finish(const std::shared_ptr<Scheduled>& load, bool failed);

    Load load_;
    QList<std::shared_ptr<Scheduled>> queue_;
    QHash<QString, std::shared_ptr<Scheduled>> scheduled_;
    QHash<QString, AutoMemberLoadState> states_;
    QSet<QString> failed_;
    int running_ = 0;
    bool disposed_ = false;
};

} // namespace tessaly::core
