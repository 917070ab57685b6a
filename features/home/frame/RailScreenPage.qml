import QtQuick
import Tessaly.App
import Tessaly.Home

// A full page of a route that keeps the navigation rail: at desktop width
// the rail stays on its left with the route's section marked.
Item {
    id: page
    objectName: "railScreenPage"

    // The screen's view and what it is given.
    property string screenUrl
    property var screenParameters: ({})
    // "" marks the active section.
    property string section: ""

    WebPersistentRailWrapper {
        id: wrapper
        anchors.fill: parent
        section: page.section
        rail: WebNavigationRail {
            activeSection: wrapper.activeSection
            onSectionChanged: chosen => wrapper.chooseSection(chosen)
        }
        child: Loader {
            objectName: "railScreen"
            Component.onCompleted: setSource(page.screenUrl, page.screenParameters)
        }
    }
}
