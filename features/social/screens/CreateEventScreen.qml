import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The page that publishes a company event as a post of its own: title, start
// and end, place and details; the controller writes the post and its event.
Rectangle {
    id: screen
    objectName: "createEventScreen"
    color: Theme.background

    readonly property EventComposerController controller: composer
    readonly property var texts: labels.texts

    PostComposerLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    EventComposerController {
        id: composer
        languageCode: L10n.languageCode
        context: screen
        title: titleField.text
        location: placeField.text
        details: detailsField.text
        onCloseRequested: AppRouter.pop()
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.texts.eventPageTitle
        ComposerPublishButton {
            objectName: "eventPublish"
            text: screen.texts.publish
            busy: composer.submitting
            onClicked: composer.publish()
        }
    }

    Flickable {
        id: scroller
        objectName: "eventScroller"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: form.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: Math.max(16, (scroller.width - width) / 2)
            y: 16
            width: Math.min(680, scroller.width - 32)
            spacing: 14

            Rectangle {
                objectName: "eventBanner"
                Layout.fillWidth: true
                Layout.preferredHeight: 140
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.primary }
                    GradientStop { position: 1; color: "#7C3AED" }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 8
                    VeskaIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 44
                        height: 44
                        name: "event"
                        color: "white"
                    }
                    Text {
                        objectName: "eventBannerText"
                        text: screen.texts.eventBanner
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                }
            }

            ComposerLabelledField {
                Layout.fillWidth: true
                label: screen.texts.eventName
                iconName: "event"
                FeedSheetTextField {
                    id: titleField
                    padding: 10
                    objectName: "eventTitleField"
                    width: parent.width
                }
            }

            ComposerSectionTitle { text: screen.texts.eventStart }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                EventMomentBox {
                    objectName: "eventStartDate"
                    Layout.fillWidth: true
                    iconName: "event"
                    text: composer.startDateText
                    onTapped: dayPicker.pick(true, composer.startDay, composer.firstDay, composer.lastDay)
                }
                EventMomentBox {
                    objectName: "eventStartTime"
                    Layout.fillWidth: true
                    iconName: "schedule"
                    text: composer.startTimeText
                    onTapped: timePicker.pick(true, composer.startHour, composer.startMinute)
                }
            }

            ComposerSectionTitle { text: screen.texts.eventEnd }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                EventMomentBox {
                    objectName: "eventEndDate"
                    Layout.fillWidth: true
                    iconName: "event"
                    text: composer.endDateText
                    onTapped: dayPicker.pick(false, composer.endDay, composer.firstDay, composer.lastDay)
                }
                EventMomentBox {
                    objectName: "eventEndTime"
                    Layout.fillWidth: true
                    iconName: "schedule"
                    text: composer.endTimeText
                    onTapped: timePicker.pick(false, composer.endHour, composer.endMinute)
                }
            }

            ComposerLabelledField {
                Layout.fillWidth: true
                label: screen.texts.eventPlace
                iconName: "location_on"
                FeedSheetTextField {
                    id: placeField
                    padding: 10
                    objectName: "eventPlaceField"
                    width: parent.width
                }
            }

            ComposerLabelledField {
                Layout.fillWidth: true
                label: screen.texts.eventDetails
                iconName: "notes"
                FeedSheetTextArea {
                    id: detailsField
                    padding: 10
                    objectName: "eventDetailsField"
                    width: parent.width
                    // Four lines.
                    implicitHeight: Math.max(contentHeight, 4 * font.pixelSize * 1.4) + topPadding + bottomPadding
                }
            }
        }
    }

    EventDayPicker {
        id: dayPicker
        texts: screen.texts
        onPicked: (forStart, year, month, day) => composer.pickDate(forStart, year, month, day)
    }
    EventTimePicker {
        id: timePicker
        texts: screen.texts
        onPicked: (forStart, hour, minute) => composer.pickTime(forStart, hour, minute)
    }
}
