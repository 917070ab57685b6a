#pragma once

#include "core/matrix/session_rooms.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

namespace tessaly::core {

// Names and pictures of peers the signed-in viewer has seen, kept per viewer
// so a slow or unreachable homeserver still shows known names.
class ViewerPeerIdentityStore {
public:
    static ViewerPeerIdentityStore& instance();

    std::optional<PeerIdentity> get(const QString& userId) const;
    // A name that is raw or a placeholder is not remembered; a blank avatar
    // keeps the one remembered before. Written on the next event-loop turn.
    void remember(const std::optional<QString>& avatarUrl, const QString& displayName, const QString& userId);
    QCoro::Task<void> loadForViewer(std::optional<QString> viewerId);
    void resetMemory();

    // Moves with every change of what get() answers.
    quint64 revision() const { return revision_; }

    // The viewer's exact id, escaped without loss: two viewers never share a key.
    static QString preferenceKeyFor(const QString& viewerId);

private:
    struct Entry {
        PeerIdentity identity;
        qint64 lastSeenMs = 0;
        // Its member of the stored object, written out once: every write carries the whole map.
        mutable QString stored;
    };

    void load();
    bool loadLegacy();
    void schedulePersist();
    void persist() const;

    QString viewer_;
    bool loaded_ = false;
    // Moves whenever the memory starts over, so a write scheduled before never
    // lands in another viewer's key.
    quint64 memoryGeneration_ = 0;
    std::optional<quint64> writeScheduledFor_;
    quint64 revision_ = 0;
    QHash<QString, Entry> identities_;
};

} // namespace tessaly::core
