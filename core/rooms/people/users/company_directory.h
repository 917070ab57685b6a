#pragma once

#include "core/matrix/matrix_service.h"
#include "core/rooms/people/users/contact_entry.h"

#include <QList>
#include <QString>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// Everyone joined, invited or knocking in any of the rooms, once each as
// the first room lists him, without the own user. Names that are raw ids
// fall back to the remembered name, then the localpart, then "Thành viên";
// only real names are remembered for the peer.
QList<MatrixProfile> buildCompanyDirectory(const QString& ownUserId, const std::vector<platform::matrix::Room>& rooms);

QList<ContactEntry> buildKnownContacts(const QList<MatrixProfile>& profiles);

} // namespace tessaly::core
