import QtQml
import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The sort button beside a tab's header: a menu of the modes the tab offers,
// the current one checked; picking one hands it to modeChosen.
ToolButton {
    id: sortButton

    required property int tab
    required property int currentMode
    signal modeChosen(int mode)

    objectName: "contactSortMenu"
    implicitWidth: 48
    implicitHeight: 48
    contentItem: Item {
        VeskaIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: "swap_vert"
            color: Theme.textSecondary
        }
    }
    PlainToolTip {
        objectName: "contactSortTip"
        visible: sortButton.hovered
        text: "Sắp xếp"
    }
    Accessible.name: "Sắp xếp"
    onClicked: options.popup()

    Menu {
        id: options
        objectName: "contactSortOptions"
        Instantiator {
            model: ContactSortModes.offered(sortButton.tab)
            delegate: AppMenuItem {
                id: option
                required property var modelData
                readonly property bool current: modelData.mode === sortButton.currentMode
                objectName: "contactSortOption_" + modelData.name
                text: modelData.label
                implicitHeight: 48
                rightPadding: 44
                VeskaIcon {
                    objectName: "contactSortCheck"
                    visible: option.current
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: "check"
                    color: Theme.primary
                }
                onTriggered: sortButton.modeChosen(modelData.mode)
            }
            onObjectAdded: (index, object) => options.insertItem(index, object)
            onObjectRemoved: (index, object) => options.removeItem(object)
        }
    }
}
