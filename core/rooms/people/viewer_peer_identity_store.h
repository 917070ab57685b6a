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
    void remember(const std::optional<QString>& avatarUrl, const QString& displayName, const QString& userId);
    QCoro::Task<void> loadForViewer(std::optional<QString> viewerId);
    void resetMemory();

    static QString preferenceKeyFor(const QString& viewerId);

private:
    void persist() const;

    QString viewer_;
    QHash<QString, PeerIdentity> identities_;
};

} // namespace tessaly::core
