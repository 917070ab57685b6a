#pragma once

#include "core/matrix/matrix_service.h"

#include <QList>
#include <QString>

namespace tessaly::features::chat {

// The name a colleague shows under: the sanitised display name, else the
// sanitised user id.
QString colleagueName(const core::MatrixProfile& profile);

// "Nhóm: A, B, C (+2)" from the first three picked, in the order picked
// (each name cut before its first "-"); "Nhóm làm việc mới" when no name is left.
QString suggestedGroupName(const QList<core::MatrixProfile>& selected);

// Who the group screen offers: the directory (filtered by the query on name
// or id), then search hits it lacks, never the own user; sorted by the
// folded name, then the user id.
QList<core::MatrixProfile> groupCandidates(const QList<core::MatrixProfile>& directory,
                                           const QList<core::MatrixProfile>& searchResults, const QString& ownUserId,
                                           const QString& query);

} // namespace tessaly::features::chat
