/*
 * Maps the four activity kinds onto Matrix's three presence states and back. Busy has no state of
 * its own, so it travels as online plus a fixed status message; each kind survives the trip out
 * through presence() and statusMessage() and back through fromMatrix().
 */
#include "core/rooms/people/users/activity_status.h"

namespace tessaly::core {
namespace {

// Both written and matched, so changing this text makes busy states saved earlier read as online.
const QString kBusy = QStringLiteral("Bận");

} // namespace

ActivityStatusSelection ActivityStatusSelection::fromMatrix(MatrixOwnPresence presence,
                                                            const std::optional<QString>& statusMessage)
{
    switch (presence) {
    case MatrixOwnPresence::unavailable:
        return {ActivityStatusKind::away};
    case MatrixOwnPresence::offline:
        return {ActivityStatusKind::hidden};
    case MatrixOwnPresence::online:
        break;
    }
    // The match is exact: a missing or different message means online.
    return {statusMessage == kBusy ? ActivityStatusKind::busy : ActivityStatusKind::online};
}

MatrixOwnPresence ActivityStatusSelection::presence() const
{
    switch (kind) {
    case ActivityStatusKind::away:
        return MatrixOwnPresence::unavailable;
    case ActivityStatusKind::hidden:
        return MatrixOwnPresence::offline;
    case ActivityStatusKind::online:
    case ActivityStatusKind::busy:
        break;
    }
    return MatrixOwnPresence::online;
}

QString ActivityStatusSelection::statusMessage() const
{
    return kind == ActivityStatusKind::busy ? kBusy : QString();
}

} // namespace tessaly::core
