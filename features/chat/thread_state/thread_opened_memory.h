#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// The opened times this process knows, by user and thread root, shared by
// the marking and the thread summaries so that each stored marker is read
// at most once until the account is reset.
class ThreadOpenedMemory {
public:
    static ThreadOpenedMemory& instance();

    std::optional<QDateTime> openedAt(const QString& userId, const QString& threadRootId) const;
    // Replaces what was held; the pair's stored marker is not read again.
    void remember(const QString& userId, const QString& threadRootId, const QDateTime& at);
    // True once per pair: its stored marker is then to be read.
    bool claimLookup(const QString& userId, const QString& threadRootId);
    void clear();

private:
    static QString key(const QString& userId, const QString& threadRootId) { return userId + u'#' + threadRootId; }

    QHash<QString, QHash<QString, QDateTime>> openedMarkers_;
    QSet<QString> queriedMarkers_;
};

} // namespace tessaly::features::chat
