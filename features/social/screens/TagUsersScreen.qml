import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The page on which the author of a new post tags colleagues. The opener
// pushes it for an answer with the ids tagged so far and the group wall's
// room id when the post goes to one: "Xong (N)" answers with the tagged ids
// in order; going back, or any other way off the page, answers nothing.
Rectangle {
    id: screen
    objectName: "tagUsersScreen"

    property var initialSelectedUsers: []
    property string groupRoomId
    readonly property var texts: labels.texts

    color: Theme.background
    Component.onCompleted: controller.start(screen.initialSelectedUsers, screen.groupRoomId)

    ComposerPickerLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    TagUsersController {
        id: controller
        objectName: "tagUsersController"
        languageCode: L10n.languageCode
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 12
            Layout.topMargin: 4
            spacing: 4
            ToolButton {
                objectName: "tagBack"
                Accessible.name: screen.texts.back
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.pop()
            }
            Text {
                objectName: "tagTitle"
                Layout.fillWidth: true
                text: screen.texts.tagTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
            FilledButton {
                objectName: "tagDone"
                text: controller.doneText
                fill: Qt.alpha(Theme.primary, 0.15)
                palette.buttonText: Theme.accentText
                onClicked: AppRouter.popWithAnswer(controller.selectedUserIds)
            }
        }

        TextField {
            id: search
            objectName: "tagSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            leftPadding: 36
            rightPadding: 36
            placeholderText: screen.texts.tagSearchHint
            font.family: Theme.fontFamily
            onTextChanged: controller.search(text)
            PlainPlaceholder { field: search }
            VeskaIcon {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.textSecondary
                width: 18
                height: 18
            }
            ToolButton {
                objectName: "tagClearSearch"
                visible: search.text !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: screen.texts.tagClearSearch
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 16; height: 16 }
                onClicked: search.clear()
            }
        }

        Row {
            objectName: "tagGroupChips"
            visible: controller.hasGroupContext
            Layout.leftMargin: 16
            spacing: 8
            Button {
                objectName: "tagOnlyGroup"
                text: controller.inGroupText
                checkable: true
                checked: controller.onlyGroupMembers
                onClicked: {
                    controller.showGroupMembers()
                    checked = Qt.binding(() => controller.onlyGroupMembers)
                }
            }
            Button {
                objectName: "tagAllColleagues"
                text: screen.texts.tagAllColleagues
                checkable: true
                checked: !controller.onlyGroupMembers
                onClicked: {
                    controller.showAllColleagues()
                    checked = Qt.binding(() => !controller.onlyGroupMembers)
                }
            }
        }

        Flickable {
            objectName: "tagChipRow"
            visible: controller.selectedChips.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            implicitHeight: chipRow.implicitHeight
            contentWidth: chipRow.implicitWidth
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Row {
                id: chipRow
                spacing: 6
                Repeater {
                    model: controller.selectedChips
                    Rectangle {
                        id: chip
                        required property var modelData
                        required property int index
                        implicitWidth: chipContent.implicitWidth + 16
                        implicitHeight: 32
                        radius: 16
                        color: Qt.alpha(Theme.primary, 0.12)
                        Row {
                            id: chipContent
                            anchors.centerIn: parent
                            spacing: 2
                            Text {
                                objectName: "tagChip" + chip.index
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.label
                                textFormat: Text.PlainText
                                color: Theme.accentText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            ToolButton {
                                objectName: "tagChipRemove" + chip.index
                                implicitWidth: 24
                                implicitHeight: 24
                                Accessible.name: screen.texts.tagUntag
                                contentItem: VeskaIcon { name: "close"; color: Theme.primary; width: 14; height: 14 }
                                onClicked: controller.toggle(chip.modelData.userId)
                            }
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "tagSpinner"
                anchors.centerIn: parent
                visible: controller.isLoading && controller.results.length === 0
                running: visible
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                visible: !controller.isLoading && controller.results.length === 0
                VeskaIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "person_search"
                    color: Theme.textTertiary
                    width: 48
                    height: 48
                }
                Text {
                    objectName: "tagEmpty"
                    width: parent.width
                    text: screen.texts.tagEmpty
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            ListView {
                objectName: "tagResults"
                anchors.fill: parent
                visible: controller.results.length > 0
                clip: true
                model: controller.results
                delegate: ItemDelegate {
                    id: candidate
                    required property var modelData
                    required property int index
                    objectName: "tagCandidate" + index
                    width: ListView.view.width
                    onClicked: controller.toggle(modelData.userId)
                    contentItem: RowLayout {
                        spacing: 12
                        Item {
                            implicitWidth: 44
                            implicitHeight: 44
                            VeskaAvatar {
                                size: 44
                                avatarUrl: candidate.modelData.avatarUrl
                                name: candidate.modelData.name
                            }
                            Rectangle {
                                visible: candidate.modelData.selected
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                width: 16
                                height: 16
                                radius: 8
                                color: Theme.primary
                                VeskaIcon { anchors.centerIn: parent; name: "check"; color: "white"; width: 12; height: 12 }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "tagCandidateName" + candidate.index
                                Layout.fillWidth: true
                                text: candidate.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.bold: candidate.modelData.selected
                            }
                            Text {
                                objectName: "tagCandidateSubtitle" + candidate.index
                                Layout.fillWidth: true
                                text: candidate.modelData.subtitle
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: candidate.modelData.groupMember ? Theme.accentText : Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                        CheckBox {
                            objectName: "tagCandidateCheck" + candidate.index
                            checked: candidate.modelData.selected
                            onClicked: controller.toggle(candidate.modelData.userId)
                        }
                    }
                }
            }
        }
    }
}
