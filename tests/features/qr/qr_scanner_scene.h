/*
 * Runs the scanner screen in a QML scene with its two outside inputs replaced: the camera by an
 * item whose detected signal the test raises, the file chooser by a scripted selector in a
 * registry installed for the test. A test calls showScanner first, feeds a code through scan or a
 * picked picture, and reads the outcome from the stack depth, the snack bar or the profile dialog.
 */
#pragma once

#include "platform/plugins/plugin_registry.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/chat/scripted_file_selector.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace tessaly::features::qr {

using namespace Qt::StringLiterals;

// The scanner pushed onto a navigator under a snack bar host, its camera a
// stand-in that hands over whatever the test shows it; a user found opens
// the profile dialog of the contacts feature over the window.
class QrScannerScene : public chat::QmlSceneFixture {
protected:
    void SetUp() override
    {
        chat::QmlSceneFixture::SetUp();
        auto files = std::make_unique<chat::ScriptedFileSelector>();
        // The pointer is taken before the move, which leaves the local one null. Tests set the
        // answer through files_ while the registry holds the selector.
        files_ = files.get();
        registry_.registerPlugin(std::move(files));
        plugins::PluginRegistry::install(&registry_);
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it is withdrawn before that
        // member is destroyed.
        plugins::PluginRegistry::install(nullptr);
        chat::QmlSceneFixture::TearDown();
    }

    void showScanner(bool hasCamera)
    {
        // The scanner is pushed over an empty first item, so the depth is 2 while it is open and 1
        // once it has closed. The placeholder hasCamera takes the argument as a QML literal.
        show(uR"(import QtQuick.Controls
import Tessaly.Qr
SnackBarMessenger {
    id: snacks
    objectName: "snacks"
    StackView {
        id: stack
        objectName: "stack"
        anchors.fill: parent
        initialItem: Item {}
    }
    Component {
        id: fakeSource
        QrScanSource {
            objectName: "fakeSource"
            hasCamera: %1
            Text {
                objectName: "fakeSourceText"
                text: parent.noCameraText
                textFormat: Text.PlainText
            }
        }
    }
    Component {
        id: scanner
        QrScannerScreen { scanSource: fakeSource }
    }
    Component.onCompleted: stack.push(scanner, {}, StackView.Immediate)
})"_s.arg(hasCamera ? u"true"_s : u"false"_s));
        ASSERT_TRUE(until([&] { return find(u"qrScannerScreen"_s, scene_) != nullptr; }));
    }

    QQuickItem* source() { return item(u"fakeSource"_s); }
    QObject* controller() { return item(u"qrScannerScreen"_s)->findChild<QObject*>(u"qrScannerController"_s); }
    bool cameraRunning() { return source()->property("running").toBool(); }

    void scan(const QString& text)
    {
        // One code is handed over as a list with a single entry, carrying the text both as UTF-8
        // bytes and as a string.
        const QVariantList barcodes{QVariantMap{{u"bytes"_s, text.toUtf8()}, {u"text"_s, text}}};
        QMetaObject::invokeMethod(source(), "detected", Q_ARG(QVariant, QVariant(barcodes)));
        settle();
    }

    // The user of the profile dialog that opened over the window, which then goes.
    QString openedProfile()
    {
        QObject* dialog = nullptr;
        const bool opened = until([&] {
            // The dialog lies over the window, outside scene_, so the search starts at the
            // window's content item. If none becomes visible in time the result is an empty
            // string.
            dialog = view_.window().contentItem()->findChild<QObject*>(u"userProfileDialog"_s);
            return dialog && dialog->property("visible").toBool();
        });
        if (!opened)
            return {};
        const QString userId = dialog->property("userId").toString();
        QMetaObject::invokeMethod(dialog, "close");
        settle();
        // The dialog and its opener are both deleted, so a later call cannot find this one and
        // report its user again.
        delete dialog;
        delete view_.window().contentItem()->findChild<QObject*>(u"userProfileOpener"_s);
        settle();
        return userId;
    }

    QString snackText() { return scene_->property("message").toString(); }
    int depth() { return item(u"stack"_s)->property("depth").toInt(); }

    plugins::PluginRegistry registry_;
    chat::ScriptedFileSelector* files_ = nullptr;
};

} // namespace tessaly::features::qr
