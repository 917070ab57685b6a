#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::core {

// Who the deployment names as its administrators, besides the homeserver's own flag; both lists
// count only for ids of the signed-in account's homeserver.
struct SocialAdminSettings {
    // Compared with the lower-cased localpart.
    QStringList adminLocalparts;
    QStringList rootAdminUserIds;

    // From TESSALY_ADMIN_LOCALPARTS and TESSALY_ROOT_ADMIN_USER_IDS, comma separated; empty by default.
    static SocialAdminSettings deployed();
};

// A display name in the organisation's form "name - employee code - department".
struct EmployeeDisplayParts {
    QString name;
    QString employeeCode;
    QString department;
    bool operator==(const EmployeeDisplayParts&) const = default;
};

// The contact and employee fields of one profile; the texts as entered.
struct ContactProfileFields {
    QString address;
    QString birthday;
    QString companyName;
    QString department;
    QString displayName;
    QString email;
    QString employeeCode;
    QString fullName;
    QString jobTitle;
    QString notes;
    QString phone;
    QString website;
};

// An administrator's edit of one user's profile.
struct AdminProfileEdit {
    QString userId;
    ContactProfileFields fields;
};

} // namespace tessaly::core
