/*
 * Passes the placeholder calls from QML straight on to the static VeskaAvatar functions, so QML
 * and C++ share one set of rules.
 */
#include "shared/widgets/avatar/avatar_rules.h"

#include "shared/widgets/avatar/veska_avatar.h"

namespace tessaly::widgets {

QString AvatarRules::initials(const QString& name) const { return VeskaAvatar::initials(name); }

QColor AvatarRules::colorFromName(const QString& name) const { return VeskaAvatar::colorFromName(name); }

QColor AvatarRules::initialsColorOn(const QColor& placeholder) const
{
    return VeskaAvatar::initialsColorOn(placeholder);
}

} // namespace tessaly::widgets
