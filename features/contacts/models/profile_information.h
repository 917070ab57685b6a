#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <initializer_list>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::features::contacts {

// What the profile's information panel lists of a person: each field from
// the extended profile first, else from the social profile data.
struct ProfileInformation {
    struct Row {
        QString key; // which field: "fullName", "employeeCode", ...
        QString title;
        QString value;
        QString icon;
        bool operator==(const Row&) const = default;
    };

    // The loading notice, while the extended profile has not come and nothing of it is known.
    bool loadingNotice = false;
    // The single-valued rows before the sections (full name to birthday) and after them.
    std::vector<Row> leadingRows;
    QStringList phones;
    QStringList emails;
    QStringList addresses;
    std::vector<Row> trailingRows;

    // The extended profile's value of the key, trimmed, else the first
    // social profile value of the keys that is not blank, else "".
    static QString pickField(const QMap<QString, QString>& metadata, const QJsonObject& social, const QString& key,
                             std::initializer_list<const char*> socialKeys = {});
    static ProfileInformation of(const QMap<QString, QString>& metadata, bool metadataLoading,
                                 const QJsonObject& social, const QString& shownName);

    // A section heading with the count from two values on.
    static QString sectionHeading(const QString& heading, qsizetype count);

    // For QML: rows as {key, title, value, icon}, the three sections as lists of texts.
    QVariantMap toVariant() const;
};

// The encryption row of the direct conversation with the user: unknown
// without a room or when the room's direct-chat peer is someone else.
QString encryptionStateText(const std::optional<platform::matrix::Room>& room, const QString& ownUserId,
                            const QString& userId);

} // namespace tessaly::features::contacts
