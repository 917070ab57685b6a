import QtQuick
import Tessaly.Widgets

// A member's membership when it is not joined, else the presence.
Loader {
    id: root

    property int membership: Membership.None
    property int presenceKind: Presence.Offline
    property date lastActive
    property date referenceTime: new Date()

    sourceComponent: membership === Membership.None ? presenceView : membershipView

    Component {
        id: presenceView
        PresenceIndicator {
            presenceKind: root.presenceKind
            lastActive: root.lastActive
            referenceTime: root.referenceTime
        }
    }

    Component {
        id: membershipView
        MembershipIndicator { membership: root.membership }
    }
}
