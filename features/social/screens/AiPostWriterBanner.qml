import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's way into its AI writer: a violet gradient chip with a
// sparkle.
AbstractButton {
    id: chip
    objectName: "aiPostWriterBanner"

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 38
    Accessible.name: label.text

    AiPostWriterLabels {
        id: labels
        languageCode: L10n.languageCode
    }

    background: Rectangle {
        radius: height / 2
        opacity: chip.down ? 0.85 : 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#7C3AED" }
            GradientStop { position: 1; color: "#C026D3" }
        }
    }
    contentItem: RowLayout {
        id: row
        spacing: 8
        VeskaIcon {
            name: "auto_awesome"
            color: "white"
            Layout.leftMargin: 14
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        Text {
            id: label
            objectName: "aiPostWriterBannerText"
            Layout.fillWidth: true
            Layout.rightMargin: 14
            text: labels.texts.banner
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
    }
}
