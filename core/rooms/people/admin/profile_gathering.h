#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace tessaly::core {

// What one fetch of a user's extended profile found, source by source. A
// single-valued field keeps the first value any source gave; the lists collect
// from every source.
struct ProfileGathering {
    struct Flags {
        // The map also goes into the profile handed to the social service's cache.
        bool cacheToSocial = false;
        // Entries no alias names become lines of the extra server fields.
        bool recordUnknown = false;
    };

    QString displayName;
    QString avatarUrl;
    QString fullName;
    QString employeeCode;
    QString company;
    QString department;
    QString jobTitle;
    QString birthday;
    QString notes;
    QString bio;
    QString workStatus;
    QString timezone;
    QString website;
    QStringList emails;
    QStringList phones;
    QStringList addresses;
    QStringList externalIds;
    QStringList extraServerFields;
    // Only from the homeserver's user administration answer.
    QString serverRole;
    QString userType;
    QString accountStatus;
    QString createdAt;
    QJsonObject socialProfile;

    void extract(const QJsonObject& map, Flags flags);
    // The e-mail and phone entries of a "threepids" list.
    void collectThreePids(const QJsonObject& map);
    void readAdminAnswer(const QJsonObject& answer);
    // What a source started after this one found: its values fill the fields still empty, its
    // lists follow these, so the sources rank by their start and not by which answered first.
    void absorb(const ProfileGathering& later);
};

// A creation time in seconds or milliseconds as local "dd/MM/yyyy HH:mm"; empty unless above 0.
QString formatAccountCreatedAt(const QJsonValue& creationTs);

} // namespace tessaly::core
