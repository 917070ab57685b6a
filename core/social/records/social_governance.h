#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <nlohmann/json.hpp>

namespace tessaly::core {

// What the social administrators decided, as the signed-in account learnt it.
struct SocialGovernanceState {
    QSet<QString> takedownIds;
    QHash<QString, QJsonObject> takedownDetails;
    QSet<QString> bannedSocialUsers;
    QSet<QString> deactivatedUsers;
    QHash<QString, QJsonObject> deactivatedUserDetails;
    QSet<QString> systemAdmins;
    QSet<QString> revokedAdmins;
    QHash<QString, QJsonObject> resolvedReports;
    QJsonObject enterprisePolicies = defaultEnterprisePolicies();
    QHash<QString, QJsonObject> userExtendedProfiles;

    static QJsonObject defaultEnterprisePolicies();

    // The effect of one action whose actor was already allowed; "update_user_profile" is the service's.
    void applyAction(const QJsonObject& payload);
    // Adds what a stored snapshot holds; only actions take ids away.
    void mergeStoredForm(const QJsonObject& stored);
    // The "users" map of the user metadata, or a snapshot's "user_profiles": new keys laid over old ones.
    void mergeUserProfiles(const QJsonObject& users);
    // The stored form, members in their written order; sets as sorted lists.
    nlohmann::ordered_json snapshot() const;
};

} // namespace tessaly::core
