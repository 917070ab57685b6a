#include "core/rooms/people/viewer_peer_identity_store.h"

#include "core/utils/display_name_sanitizer.h"
#include "platform/storage/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tessaly::core {

ViewerPeerIdentityStore& ViewerPeerIdentityStore::instance()
{
    static ViewerPeerIdentityStore store;
    return store;
}

QString ViewerPeerIdentityStore::preferenceKeyFor(const QString& viewerId)
{
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_]"));
    return QStringLiteral("veska_viewer_peer_identities_") + QString(viewerId).replace(unsafe, QStringLiteral("_"));
}

std::optional<PeerIdentity> ViewerPeerIdentityStore::get(const QString& userId) const
{
    const auto it = identities_.constFind(userId);
    if (userId.isEmpty() || it == identities_.constEnd())
        return std::nullopt;
    return *it;
}

void ViewerPeerIdentityStore::remember(const std::optional<QString>& avatarUrl, const QString& displayName,
                                       const QString& userId)
{
    if (userId.isEmpty() || DisplayNameSanitizer::isRawOrInvalid(displayName))
        return;
    PeerIdentity next{displayName.trimmed(), avatarUrl};
    const auto old = get(userId);
    if (old && !avatarUrl)
        next.avatarUrl = old->avatarUrl;
    // Unchanged identities are not written again.
    if (old && old->displayName == next.displayName && old->avatarUrl == next.avatarUrl)
        return;
    identities_.insert(userId, next);
    persist();
}

QCoro::Task<void> ViewerPeerIdentityStore::loadForViewer(std::optional<QString> viewerId)
{
    const QString viewer = viewerId.value_or(QString()).trimmed();
    if (viewer == viewer_ && !viewer.isEmpty())
        co_return;
    resetMemory();
    viewer_ = viewer;
    if (viewer.isEmpty())
        co_return;
    const auto stored = platform::PreferencesStore::instance().getString(preferenceKeyFor(viewer));
    const QJsonObject all = QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).object();
    for (auto it = all.begin(); it != all.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QString name = entry.value(QStringLiteral("displayName")).toString();
        if (name.isEmpty())
            continue;
        PeerIdentity identity{name, std::nullopt};
        if (entry.value(QStringLiteral("avatarUrl")).isString())
            identity.avatarUrl = entry.value(QStringLiteral("avatarUrl")).toString();
        identities_.insert(it.key(), identity);
    }
}

void ViewerPeerIdentityStore::resetMemory()
{
    identities_.clear();
    viewer_.clear();
}

void ViewerPeerIdentityStore::persist() const
{
    if (viewer_.isEmpty())
        return;
    QJsonObject all;
    for (auto it = identities_.begin(); it != identities_.end(); ++it) {
        QJsonObject entry{{QStringLiteral("displayName"), it->displayName}};
        if (it->avatarUrl)
            entry.insert(QStringLiteral("avatarUrl"), *it->avatarUrl);
        all.insert(it.key(), entry);
    }
    platform::PreferencesStore::instance().setString(preferenceKeyFor(viewer_),
                                                     QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
}

} // namespace tessaly::core
