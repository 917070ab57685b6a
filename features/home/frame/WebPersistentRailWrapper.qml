import QtQuick
import Tessaly.App
import Tessaly.Home

// Puts the navigation rail beside a full page at desktop width, unless a
// rail is already shown above it.
Item {
    id: wrapper
    objectName: "webPersistentRailWrapper"

    // The page.
    property Component child
    // The section the rail highlights; "" follows the active section.
    property string section: ""
    property Component rail

    readonly property string activeSection: section !== "" ? section : activeSectionState.section
    readonly property bool showsRail: !railAbove
                                      && DesktopLayoutRule.usesDesktopLayout(Window.width, Window.height)
    property bool railAbove: false

    // The rail's section choice: back to the frame, which follows the section.
    function chooseSection(name) {
        activeSectionState.section = name
        if (!AppRouter.canPop()) {
            AppRouter.go("/")
            return
        }
        while (AppRouter.canPop())
            AppRouter.pop()
    }

    function findRailAbove() {
        for (let item = parent; item; item = item.parent) {
            if (item.webRailPresentScope === true)
                return true
        }
        return false
    }

    Component.onCompleted: railAbove = findRailAbove()
    onParentChanged: railAbove = findRailAbove()

    WebActiveSection { id: activeSectionState }

    WebRailPresentScope {
        anchors.fill: parent
        visible: wrapper.showsRail

        Loader {
            id: railLoader
            objectName: "webPersistentRail"
            height: parent.height
            active: wrapper.showsRail
            sourceComponent: wrapper.rail
        }
        Loader {
            x: railLoader.width
            width: parent.width - railLoader.width
            height: parent.height
            active: wrapper.showsRail
            sourceComponent: wrapper.child
        }
    }

    Loader {
        anchors.fill: parent
        active: !wrapper.showsRail
        sourceComponent: wrapper.child
    }
}
