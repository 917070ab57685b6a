import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// The room's images and videos over the whole window, newest first, opened
// on one of them: a pager with the top bar and the thumbnail strip.
Popup {
    id: viewer
    objectName: "roomMediaViewer"

    property string roomId
    property string initialEventId
    readonly property alias controller: media

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: "black" }

    property bool showChrome: true

    onOpened: {
        content.forceActiveFocus()
        pager.positionViewAtIndex(media.currentIndex, ListView.Beginning)
        strip.scrollTo(media.currentIndex)
    }

    RoomMediaViewerController {
        id: media
        roomId: viewer.roomId
        initialEventId: viewer.initialEventId
        view: content
        onToastRequested: text => VeskaToast.show(content, text)
        onOpenConfirmationRequested: (name, mimeType) => openConfirm.ask(name, mimeType)
        onCurrentChanged: {
            if (pager.currentIndex !== currentIndex)
                pager.currentIndex = currentIndex
            strip.scrollTo(currentIndex)
        }
    }

    // The viewer's own messenger: the screen's lies under the viewer.
    contentItem: SnackBarHost {
        objectName: "roomMediaMessenger"
        FocusScope {
            id: content
            anchors.fill: parent
            focus: true

            Keys.onPressed: event => {
                if (event.isAutoRepeat)
                    return
                if (event.key === Qt.Key_Escape) {
                    viewer.close()
                    event.accepted = true
                } else if (event.key === Qt.Key_C && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
                    media.copyCurrent()
                    event.accepted = true
                }
            }

            Text {
                objectName: "roomMediaEmpty"
                anchors.centerIn: parent
                visible: media.count === 0
                text: "Không có tệp hình ảnh hoặc video trong phòng này"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Qt.rgba(1, 1, 1, 0.7)
            }

            ListView {
                id: pager
                objectName: "roomMediaPager"
                anchors.fill: parent
                visible: media.count > 0
                model: media
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 250
                boundsBehavior: Flickable.StopAtBounds
                interactive: !media.pageLocked
                cacheBuffer: 0
                clip: true
                currentIndex: media.currentIndex
                onCurrentIndexChanged: media.currentIndex = currentIndex

                delegate: Item {
                    id: slot
                    required property int index
                    required property string eventId
                    required property string name
                    required property string fileName
                    required property string mimeType
                    required property string mediaUrl
                    required property bool isVideo
                    required property bool isUnsupported
                    required property bool failed
                    required property bool inMemory
                    required property int quarterTurns

                    width: pager.width
                    height: pager.height

                    Loader {
                        anchors.fill: parent
                        sourceComponent: slot.isUnsupported ? unsupportedCard
                                         : slot.failed ? failureCard
                                         : slot.isVideo ? videoPage : imagePage
                    }
                    Component {
                        id: unsupportedCard
                        Item {
                            TapHandler { onSingleTapped: viewer.showChrome = !viewer.showChrome }
                            MediaViewerCard {
                                objectName: "room_media_codec_fallback_" + slot.eventId
                                anchors.centerIn: parent
                                icon: slot.isVideo ? "video_file" : "image_off"
                                name: slot.name
                                message: "Định dạng này không hỗ trợ hiển thị trực tiếp trong ứng dụng"
                                MediaCardButton { objectName: "room_media_codec_download_" + slot.eventId; iconName: "download"; text: "Tải về"; onClicked: media.downloadCurrent() }
                                MediaCardButton { objectName: "room_media_codec_open_" + slot.eventId; iconName: "open_in_new"; text: "Mở ngoài"; outlined: true; onClicked: media.openExternally(slot.eventId) }
                            }
                        }
                    }
                    Component {
                        id: failureCard
                        Item {
                            TapHandler { onSingleTapped: viewer.showChrome = !viewer.showChrome }
                            MediaViewerCard {
                                objectName: "room_media_load_failure_" + slot.eventId
                                anchors.centerIn: parent
                                icon: "cloud_off"
                                name: slot.name
                                message: "Không tải được tệp. Kiểm tra kết nối rồi thử lại."
                                MediaCardButton { objectName: "room_media_retry_" + slot.eventId; iconName: "restart_alt"; text: "Thử lại"; onClicked: media.retry(slot.eventId) }
                            }
                        }
                    }
                    Component {
                        id: videoPage
                        RoomVideoPage {
                            objectName: "video_" + slot.eventId
                            roomId: viewer.roomId
                            eventId: slot.eventId
                            fileName: slot.fileName
                            mediaUrl: slot.mediaUrl
                            inMemory: slot.inMemory
                            quarterTurns: slot.quarterTurns
                            onLoadFailed: media.markFailed(slot.eventId)
                            onTapped: viewer.showChrome = !viewer.showChrome
                        }
                    }
                    Component {
                        id: imagePage
                        RoomImagePage {
                            objectName: "image_" + slot.eventId
                            roomId: viewer.roomId
                            eventId: slot.eventId
                            mediaUrl: slot.mediaUrl
                            quarterTurns: slot.quarterTurns
                            isActive: slot.index === media.currentIndex
                            onLoadFailed: media.markFailed(slot.eventId)
                            onLoaded: media.noteLoaded(slot.eventId)
                            onZoomReported: zoomed => media.reportZoom(slot.index, zoomed)
                            onTapped: viewer.showChrome = !viewer.showChrome
                        }
                    }
                }
            }

            RoomMediaTopBar {
                objectName: "roomMediaTopBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                visible: viewer.showChrome && media.current.eventId !== undefined
                current: media.current
                onBackRequested: viewer.close()
                onRotateRequested: media.rotateCurrent()
                onAiRequested: {
                    const request = media.aiRequestForCurrent()
                    if (request.eventId)
                        mediaAi.startFlow(request.eventId, request.fileName, request.encrypted, viewer.roomId, request.mimeType)
                }
                onCopyRequested: media.copyCurrent()
                onDownloadRequested: media.downloadCurrent()
                onShareRequested: media.shareCurrent()
                onInfoRequested: info.show(media.infoRows())
            }

            RoomMediaStrip {
                id: strip
                objectName: "room_media_bottom_strip"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: viewer.showChrome && media.count > 0
                model: media
                roomId: viewer.roomId
                currentIndex: media.currentIndex
                onThumbnailTapped: index => pager.currentIndex = index
            }

            RoomMediaInfoDialog { id: info }
            RoomConfirmDialog {
                id: openConfirm
                objectName: "roomMediaOpenDialog"
                function ask(name, mimeType) {
                    text = "Tệp \"" + name + "\" (" + mimeType + ") sẽ được giải mã ra máy và mở bằng ứng dụng mặc định."
                    open()
                }
                icon: "open_in_new"
                title: "Mở bằng ứng dụng khác?"
                confirmText: "Mở"
                destructive: false
                onConfirmed: media.confirmOpen(true)
            }
            MediaAiSheets { id: mediaAi; anchors.fill: parent }
        }
    }
}
