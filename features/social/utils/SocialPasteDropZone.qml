import QtQuick
import Tessaly.Social

// Wraps a composing surface: shows its content as it is, and hands files
// dropped on it, and what its fields paste (through handlePaste), to the
// surface as lists of SocialIncomingFile.
Item {
    id: zone

    default property alias content: holder.data
    property alias imagesOnly: intake.imagesOnly
    // The homeserver's upload limit; below 0 while none is known.
    property alias limitBytes: intake.limitBytes

    signal filesReceived(var files)
    // A file left out for its size, with its name.
    signal fileRefused(string text)

    // For a field's paste key: true when a file or picture was taken, so the
    // field leaves the paste alone.
    function handlePaste() { return intake.takeClipboard() }

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0

    SocialPasteDropIntake {
        id: intake
        onFilesReceived: files => zone.filesReceived(files)
        onFileRefused: text => zone.fileRefused(text)
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    DropArea {
        objectName: "socialDropArea"
        anchors.fill: parent
        onDropped: drop => {
            if (drop.hasUrls && intake.takeUrls(drop.urls))
                drop.acceptProposedAction()
        }
    }
}
