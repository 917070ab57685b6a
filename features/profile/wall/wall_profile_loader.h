#pragma once

#include "features/profile/models/contact_information.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::features::profile {

// What one load of the wall gathers for its state.
struct WallProfileTexts {
    QString bio;
    QString workStatus;
    // The social profile's cover, else this device's legacy one; none when neither.
    std::optional<QString> cover;
    ContactMap contactInfo;
};

// The profile texts of `keyUser` (the own id on the own wall, else the wall's
// id): the social profile first, this device's legacy keys where it has
// nothing. On the own wall a legacy bio, work status or web cover is copied
// to the social profile without waiting; a local file path never is. The
// contact fields are the service's, overlaid with the non-blank values of
// the extended profile. Never fails.
QCoro::Task<WallProfileTexts> loadWallProfileTexts(QString keyUser, bool ownWall);

} // namespace tessaly::features::profile
