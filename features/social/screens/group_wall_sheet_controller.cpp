/*
 * Holds what the sheets share: the wall they work on and the search text, each announced only when
 * it really changes.
 */
#include "features/social/screens/group_wall_sheet_controller.h"

namespace tessaly::features::social {

// Only swaps the pointer and signals it. Snapshots taken by a subclass stay as they were until its
// capture() is called.
void GroupWallSheetController::setWall(GroupWallController* wall)
{
    if (wall == wall_)
        return;
    wall_ = wall;
    Q_EMIT wallChanged();
}

void GroupWallSheetController::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT changed();
}

// Blank text matches everyone. " AN " becomes "an" and finds "Jane"; a profile without a name is
// matched by its id alone.
bool GroupWallSheetController::matchesSearch(const core::MatrixProfile& profile, const QString& searchText)
{
    const QString needle = searchText.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    return profile.displayName.value_or(QString()).toLower().contains(needle) || profile.userId.toLower().contains(needle);
}

} // namespace tessaly::features::social
