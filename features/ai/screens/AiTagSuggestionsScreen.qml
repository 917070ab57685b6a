import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// Face tagging in one place: the privacy terms, the consent and enrolment
// status with its actions, and a picked photo whose recognised colleagues
// can be tagged in a new post. The consent and enrolment pages open full
// screen over it.
Rectangle {
    id: screen
    objectName: "aiTagSuggestionsScreen"
    color: Theme.background

    readonly property FaceTagSuggestionsController controller: tags
    readonly property bool usable: tags.status === "active" || tags.status === "renewalDue"

    FaceTagSuggestionsController { id: tags }

    // The social feature lies above this one: its composer is reached by name.
    function openComposer(options) {
        if (AppRouter.builtScreenUrl("CreatePostDialog").length === 0)
            return null
        const opener = Qt.createQmlObject(
            "import QtQml\nimport Tessaly.Social\nQtObject { function show(context, options) { return CreatePostOpener.show(context, options) } }",
            screen, "composerOpener")
        const dialog = opener.show(screen, options)
        opener.destroy()
        return dialog
    }
    function createPost() {
        const options = tags.composerOptions()
        if (options.initialFiles !== undefined)
            openComposer(options)
    }

    // A page of this module over the whole screen, made when it is asked
    // for; its answer closes it.
    function showPage(name, properties) {
        const component = Qt.createComponent(Qt.resolvedUrl(name + ".qml"))
        return component.createObject(screen, Object.assign({z: 100}, properties))
    }
    function showConsent(renewal, onAnswer) {
        const page = showPage("FaceConsentPage", {renewal: renewal})
        page.answered.connect(agreed => {
            page.destroy()
            if (onAnswer)
                onAnswer(agreed)
        })
    }
    function showEnrollment(onTemplates) {
        const page = showPage("FaceEnrollmentPage", {})
        page.enrolled.connect(templates => {
            page.destroy()
            onTemplates(templates)
        })
        page.cancelled.connect(() => page.destroy())
    }
    function startEnable() {
        showConsent(false, agreed => {
            if (agreed)
                showEnrollment(templates => tags.enableWithTemplates(templates))
        })
    }
    function startRenew() {
        showConsent(true, agreed => {
            if (agreed)
                tags.renew()
        })
    }
    function startReenroll() {
        showEnrollment(templates => tags.reenrollWithTemplates(templates))
    }

    Rectangle {
        id: appBar
        objectName: "tagSuggestionsAppBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: Theme.appBarBackground
        z: 2

        AppBarNavigation {
            id: navigation
            item: appBar
        }
        ToolButton {
            objectName: "tagSuggestionsBack"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.appBarForeground }
            onClicked: {
                if (navigation.canGoBack)
                    navigation.navigator.pop()
                else
                    AppRouter.go("/ai")
            }
        }
        Text {
            anchors.centerIn: parent
            text: "Gợi ý gắn thẻ"
            textFormat: Text.PlainText
            font.family: Theme.titleMedium.family
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.appBarForeground
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }

        BusyIndicator {
            objectName: "tagSuggestionsLoading"
            anchors.centerIn: parent
            visible: tags.loading
            running: visible
        }
        Text {
            objectName: "tagSuggestionsLoadError"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: !tags.loading && tags.loadError.length > 0
            text: "Lỗi: " + tags.loadError
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
        }

        Flickable {
            id: scroller
            objectName: "tagSuggestionsScroller"
            anchors.fill: parent
            visible: !tags.loading && tags.loadError.length === 0
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                x: (scroller.width - width) / 2
                y: 16
                width: Math.min(760, scroller.width - 32)
                spacing: 16

                Rectangle {
                    objectName: "facePrivacyCard"
                    Layout.fillWidth: true
                    implicitHeight: privacy.implicitHeight + 24
                    radius: 12
                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                    RowLayout {
                        id: privacy
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                        spacing: 10
                        VeskaIcon { name: "lock"; color: Theme.primary; implicitWidth: 22; implicitHeight: 22 }
                        Text {
                            Layout.fillWidth: true
                            text: "Xử lý hoàn toàn trên máy: ảnh và khuôn mặt không được gửi tới AI bên ngoài. Mẫu khuôn mặt chỉ chia sẻ qua phòng mã hoá đầu-cuối với những người đã đồng ý."
                            textFormat: Text.PlainText
                            font: Theme.bodyMedium
                            color: Theme.accentText
                            wrapMode: Text.WordWrap
                        }
                    }
                }

                Rectangle {
                    objectName: "faceErrorBox"
                    Layout.fillWidth: true
                    visible: tags.errorText.length > 0
                    implicitHeight: errorLine.implicitHeight + 20
                    radius: 8
                    color: Qt.rgba(0.94, 0.27, 0.27, 0.08)
                    Text {
                        id: errorLine
                        objectName: "faceErrorText"
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                        text: tags.errorText
                        textFormat: Text.PlainText
                        font: Theme.bodyMedium
                        color: "#EF4444"
                        wrapMode: Text.WordWrap
                    }
                }

                ColumnLayout {
                    objectName: "faceOffBlock"
                    Layout.fillWidth: true
                    visible: tags.status === "off"
                    spacing: 10
                    Text {
                        Layout.fillWidth: true
                        text: "Chức năng đang tắt"
                        textFormat: Text.PlainText
                        font.family: Theme.titleMedium.family
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Theme.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Bật lên để được gợi ý gắn thẻ khi đồng nghiệp (cũng đã bật) đăng ảnh có bạn, và để nhận gợi ý gắn thẻ họ trong ảnh bạn đăng. Ai không bật sẽ không bao giờ được nhận diện."
                        textFormat: Text.PlainText
                        font: Theme.bodyMedium
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                    }
                    VeskaButton {
                        objectName: "face-enable"
                        implicitHeight: 44
                        text: "Đọc thoả thuận và bật"
                        pressedAction: !tags.busy ? () => screen.startEnable() : null
                    }
                    Rectangle { Layout.fillWidth: true; Layout.topMargin: 6; implicitHeight: 1; color: Theme.border }
                    Loader {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        active: tags.status === "off"
                        sourceComponent: FaceSuggestionSection {
                            controller: tags
                            demonstration: true
                            onLivenessRequested: AppRouter.push("/ai/liveness-sandbox")
                        }
                    }
                }

                Rectangle {
                    objectName: "faceRenewalBanner"
                    Layout.fillWidth: true
                    visible: tags.status === "expired" || tags.status === "renewalDue"
                    implicitHeight: renewal.implicitHeight + 24
                    radius: 12
                    color: Qt.rgba(0.96, 0.62, 0.04, 0.12)
                    border.color: Qt.rgba(0.96, 0.62, 0.04, 0.5)
                    ColumnLayout {
                        id: renewal
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
                        spacing: 10
                        RowLayout {
                            spacing: 10
                            VeskaIcon { name: "history"; color: "#F59E0B"; implicitWidth: 22; implicitHeight: 22 }
                            Text {
                                objectName: "faceRenewalText"
                                Layout.fillWidth: true
                                text: tags.status === "expired"
                                      ? "Đồng ý đã hết hạn — mẫu của bạn không còn được dùng. Xác nhận lại trong 30 ngày, nếu không app sẽ tự xoá."
                                      : "Đồng ý sắp hết hạn hoặc thoả thuận đã cập nhật. Hãy đọc và xác nhận lại."
                                textFormat: Text.PlainText
                                font: Theme.bodyMedium
                                color: Theme.textPrimary
                                wrapMode: Text.WordWrap
                            }
                        }
                        VeskaButton {
                            objectName: "faceRenew"
                            implicitHeight: 40
                            text: "Xác nhận lại"
                            pressedAction: !tags.busy ? () => screen.startRenew() : null
                        }
                    }
                }

                FaceStatusCard {
                    Layout.fillWidth: true
                    visible: tags.status !== "off"
                    controller: tags
                    onReenrollRequested: screen.startReenroll()
                    onWithdrawRequested: withdrawDialog.open()
                }

                Loader {
                    Layout.fillWidth: true
                    active: screen.usable
                    visible: active
                    sourceComponent: FaceSuggestionSection {
                        controller: tags
                        onLivenessRequested: AppRouter.push("/ai/liveness-sandbox")
                        onCreatePostRequested: screen.createPost()
                    }
                }

                VeskaButton {
                    objectName: "faceConsentFullText"
                    Layout.alignment: Qt.AlignHCenter
                    variant: VeskaButton.Text
                    implicitHeight: 40
                    iconName: "article"
                    text: "Xem toàn văn thoả thuận"
                    pressedAction: () => screen.showConsent(false, null)
                }
            }
        }

        Rectangle {
            objectName: "faceBusyOverlay"
            anchors.fill: parent
            visible: tags.busy
            color: Qt.rgba(0, 0, 0, 0.38)
            z: 10
            MouseArea { anchors.fill: parent; hoverEnabled: true; preventStealing: true }
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, busyRow.implicitWidth + 40)
                height: busyRow.implicitHeight + 32
                radius: 12
                color: Theme.surface
                RowLayout {
                    id: busyRow
                    anchors.centerIn: parent
                    width: parent.width - 40
                    spacing: 14
                    BusyIndicator { running: tags.busy; implicitWidth: 32; implicitHeight: 32 }
                    Text {
                        objectName: "faceBusyText"
                        Layout.fillWidth: true
                        text: tags.busyText.length > 0 ? tags.busyText : "Đang xử lý..."
                        textFormat: Text.PlainText
                        font: Theme.bodyMedium
                        color: Theme.textPrimary
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    AiConfirmDialog {
        id: withdrawDialog
        objectName: "faceWithdrawDialog"
        title: "Rút lại đồng ý?"
        message: "App sẽ xoá mẫu khuôn mặt trên máy này, thu hồi mẫu trong phòng Danh bạ, báo thiết bị của đồng nghiệp xoá bản đã lưu, và rời phòng. Bạn sẽ không còn được gợi ý gắn thẻ và không dùng được chức năng này cho tới khi bật lại."
        confirmText: "Rút lại và xoá"
        confirmName: "face-withdraw-confirm"
        onConfirmed: tags.withdraw()
    }
}
