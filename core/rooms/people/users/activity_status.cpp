#include "core/rooms/people/users/activity_status.h"

namespace tessaly::core {
namespace {

const QString kBusy = QStringLiteral("Bận");

} // namespace

ActivityStatusSelection ActivityStatusSelection::fromMatrix(const QString& presence,
                                                            const std::optional<QString>& statusMessage)
{
    if (presence == u"unavailable")
        return {ActivityStatusKind::away};
    if (presence == u"offline")
        return {ActivityStatusKind::hidden};
    return {statusMessage == kBusy ? ActivityStatusKind::busy : ActivityStatusKind::online};
}

QString ActivityStatusSelection::presence() const
{
    switch (kind) {
    case ActivityStatusKind::away:
        return QStringLiteral("unavailable");
    case ActivityStatusKind::hidden:
        return QStringLiteral("offline");
    case ActivityStatusKind::online:
    case ActivityStatusKind::busy:
        break;
    }
    return QStringLiteral("online");
}

QString ActivityStatusSelection::statusMessage() const
{
    return kind == ActivityStatusKind::busy ? kBusy : QString();
}

} // namespace tessaly::core
