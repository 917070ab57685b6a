#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace tessaly::core {

// The profile records one signed-in user has learnt, by user id, each kept
// in the normalised form of the social service.
class UserMetadataMap {
public:
    using Records = QHash<QString, QJsonObject>;

    // Lays the record over the user's record, field by field; blank ids and empty records are skipped.
    void mergeSingleRecord(const QString& userId, const QJsonObject& record);
    // mergeSingleRecord for every entry whose value is an object.
    void mergeRecordMap(const QJsonObject& records);
    void replace(const QString& userId, const QJsonObject& record) { records_.insert(userId, record); }

    std::optional<QJsonObject> record(const QString& userId) const;
    const Records& records() const { return records_; }
    bool isEmpty() const { return records_.isEmpty(); }
    QJsonObject toJson() const;

    // The device's copy of one signed-in user's records, under a key of that user's own.
    static QString preferenceKeyFor(const QString& ownUserId);
    // Reads the user's copy into the map; a missing or unreadable one leaves the map as it is.
    void loadPreference(const QString& ownUserId);
    void savePreference(const QString& ownUserId) const;

private:
    Records records_;
};

} // namespace tessaly::core
