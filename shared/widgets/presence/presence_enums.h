#pragma once

#include "core/matrix/peer_availability_status.h"
#include "core/rooms/people/presence/membership_presentation.h"
#include "core/rooms/people/presence/presence_presentation.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The presence, availability and membership values as QML sees them, in the
// order of their core counterparts.
namespace tessaly::widgets {

namespace Presence {
Q_NAMESPACE
QML_ELEMENT
enum Kind { Online, Away, Offline, Unknown, MembershipOverride };
Q_ENUM_NS(Kind)
} // namespace Presence

namespace Availability {
Q_NAMESPACE
QML_ELEMENT
enum Status { Active, Unavailable, Deactivated };
Q_ENUM_NS(Status)
} // namespace Availability

namespace Membership {
Q_NAMESPACE
QML_ELEMENT
// None: the member is joined and shows presence.
enum State { None, Banned, Left, Invited };
Q_ENUM_NS(State)
} // namespace Membership

static_assert(int(core::PresenceKind::membershipOverride) == Presence::MembershipOverride);
static_assert(int(core::PeerAvailabilityStatus::deactivated) == Availability::Deactivated);
static_assert(int(core::MembershipVisualState::invited) + 1 == Membership::Invited);

inline core::PresenceKind toCore(Presence::Kind kind)
{
    return kind >= Presence::Online && kind <= Presence::MembershipOverride ? core::PresenceKind(kind)
                                                                            : core::PresenceKind::unknown;
}

inline std::optional<core::MembershipPresentation> toCore(Membership::State state)
{
    switch (state) {
    case Membership::Banned:
        return core::MembershipPresentation::banned();
    case Membership::Left:
        return core::MembershipPresentation::left();
    case Membership::Invited:
        return core::MembershipPresentation::invited();
    case Membership::None:
        break;
    }
    return std::nullopt;
}

} // namespace tessaly::widgets
