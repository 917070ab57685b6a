import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A bottom sheet of the feed: it opens itself once made, its handle drags it
// between minShare and maxShare of its parent's height, and dragging it below
// the lower bound or tapping outside closes it. Once closed it destroys
// itself, as soon as the work it still runs (busy) has ended.
Popup {
    id: frame

    property real share: 0.8
    property real minShare: 0.5
    property real maxShare: 0.94
    // 0: the parent's width.
    property real maxWidth: 0
    property bool busy: false
    default property alias body: holder.data

    modal: true
    focus: true
    width: parent ? (maxWidth > 0 ? Math.min(maxWidth, parent.width) : parent.width) : 0
    height: parent ? parent.height * share : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 16 }
    Component.onCompleted: open()
    onClosed: if (!busy) frame.destroy()
    onBusyChanged: if (!busy && !opened && !visible) frame.destroy()

    contentItem: ColumnLayout {
        spacing: 8

        Rectangle {
            objectName: "feedSheetHandle"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 4
            radius: 2
            color: Theme.border
            DragHandler {
                target: null
                xAxis.enabled: false
                property real startShare: frame.share
                onActiveChanged: {
                    if (active)
                        startShare = frame.share
                    else if (frame.share <= frame.minShare - 0.001)
                        frame.close()
                }
                onTranslationChanged: {
                    const wanted = startShare - translation.y / Math.max(1, frame.parent.height)
                    frame.share = Math.max(frame.minShare - 0.1, Math.min(frame.maxShare, wanted))
                }
            }
        }
        Item {
            id: holder
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
