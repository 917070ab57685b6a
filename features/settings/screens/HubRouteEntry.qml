import QtQuick
import Tessaly.App

// A hub entry that pushes its route above the hub; its title and subtitle
// are the labels of its key.
HubEntry {
    property string key
    property string path
    property string labelKey: key

    objectName: "hubEntry_" + key
    title: L10n[labelKey]
    subtitle: L10n[labelKey + "Subtitle"]
    onClicked: AppRouter.push(path)
}
