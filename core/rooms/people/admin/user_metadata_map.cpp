#include "core/rooms/people/admin/user_metadata_map.h"

#include "core/social/matrix_social_service.h"
#include "core/utils/lossless_key_text.h"
#include "platform/storage/preferences_store.h"

#include <QJsonDocument>

namespace tessaly::core {

void UserMetadataMap::mergeSingleRecord(const QString& userId, const QJsonObject& record)
{
    const QString id = userId.trimmed();
    if (id.isEmpty() || record.isEmpty())
        return;
    const QJsonObject incoming = MatrixSocialService::normalizeExtendedProfileFields(record);
    if (incoming.isEmpty())
        return;
    const auto old = records_.constFind(id);
    if (old == records_.constEnd()) {
        records_.insert(id, incoming);
        return;
    }
    QJsonObject merged = *old;
    for (auto it = incoming.begin(); it != incoming.end(); ++it)
        merged.insert(it.key(), *it);
    records_.insert(id, MatrixSocialService::normalizeExtendedProfileFields(merged));
}

void UserMetadataMap::mergeRecordMap(const QJsonObject& records)
{
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (!it.key().trimmed().isEmpty() && it->isObject())
            mergeSingleRecord(it.key(), it->toObject());
    }
}

std::optional<QJsonObject> UserMetadataMap::record(const QString& userId) const
{
    const auto it = records_.constFind(userId.trimmed());
    return it == records_.constEnd() ? std::nullopt : std::optional<QJsonObject>(*it);
}

QJsonObject UserMetadataMap::toJson() const
{
    QJsonObject out;
    for (auto it = records_.begin(); it != records_.end(); ++it)
        out.insert(it.key(), *it);
    return out;
}

QString UserMetadataMap::preferenceKeyFor(const QString& ownUserId)
{
    return QStringLiteral("torvanel_user_metadata_cache_") + losslessKeyText(ownUserId);
}

void UserMetadataMap::loadPreference(const QString& ownUserId)
{
    const auto text = platform::PreferencesStore::instance().getString(preferenceKeyFor(ownUserId));
    if (!text || text->isEmpty())
        return;
    const QJsonObject stored = QJsonDocument::fromJson(text->toUtf8()).object();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (it->isObject())
            records_.insert(it.key(), it->toObject());
    }
}

void UserMetadataMap::savePreference(const QString& ownUserId) const
{
    platform::PreferencesStore::instance().setString(
        preferenceKeyFor(ownUserId), QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact)));
}

} // namespace tessaly::core
