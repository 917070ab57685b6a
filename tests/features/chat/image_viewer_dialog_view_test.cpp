/*
 * Drives the image viewer dialog through real key presses, wheel steps and mouse clicks in a test
 * window, then reads the outcome back from QML properties, the zoom state and the clipboard. Tests
 * first put media into the room service, then call open(), which builds the scene, sets the
 * dialog's fields and stores the dialog and its zoom object for the other helpers. The helpers
 * that read the dialog work only after open() has succeeded. TearDown collects the QML warnings
 * after the scene is destroyed, so warnings raised during destruction count too.
 */
#include "app/app_root.h"
#include "shared/widgets/media/media_zoom_state.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/media_viewer_test_support.h"
#include "tests/support/png_bytes.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// The image viewer over a window of its own; any QML warning fails the test.
class ImageViewerDialogViewTest : public ::testing::Test {
protected:
    // The root is set as the shared instance here, before open() creates the dialog, so QML that
    // looks it up while loading finds this test's providers.
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The scene goes first, while the root and the engine are still there for its bindings;
        // the warnings are read next. If open() never ran, the pointer is null and the delete does
        // nothing.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // Each key of the map is a property name of the dialog. The ASSERT lines in here only return
    // from this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as
    // well.
    void open(const QVariantMap& fields)
    {
        QQmlComponent component(&view_.engine());
        component.setData(R"(import QtQuick
import Tessaly.Chat
Item {
    anchors.fill: parent
    property alias dialog: dialog
    VeskaImageViewerDialog { id: dialog; roomId: "!room:example.org" }
})", QUrl(QStringLiteral("qrc:/tests/ImageViewerScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // This sets the visual parent only. The QObject ownership stays with the test, which is
        // why TearDown deletes the scene.
        scene_->setParentItem(view_.window().contentItem());
        dialog_ = scene_->property("dialog").value<QObject*>();
        // The fields are set before the dialog opens, so what it does on opening already sees the
        // event id, name or address.
        for (auto field = fields.begin(); field != fields.end(); ++field)
            dialog_->setProperty(field.key().toUtf8().constData(), field.value());
        // The spy is created before the call, so an opened() sent during it is not missed. The
        // wait is skipped if the dialog is already open, because a signal that has already been
        // sent would not come again and the wait would time out.
        QSignalSpy opened(dialog_, SIGNAL(opened()));
        QMetaObject::invokeMethod(dialog_, "open");
        if (!isOpen()) {
            ASSERT_TRUE(opened.wait(tessaly::testing::kAwaitCeilingMs));
        }
        zoom_ = dialog_->property("zoom").value<widgets::MediaZoomState*>();
        ASSERT_NE(zoom_, nullptr);
    }
    QQuickItem* item(const QString& name) const { return view_.findItem(name); }
    void waitForPicture()
    {
        QQuickItem* picture = item(QStringLiteral("imageViewerPicture"));
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(testing::waitUntil(picture, SIGNAL(statusChanged()),
                                       [&] { return picture->property("status").toInt() == 2; }));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { view_.sendKey(key, modifiers); }
    bool isOpen() const { return dialog_->property("opened").toBool(); }

    testing::TemporaryPreferences prefs_;
    // The order matters: the root takes the providers by reference, and members are destroyed in
    // reverse, so the window and its engine go before the root, and the root before the providers.
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(900, 700)};
    QQuickItem* scene_ = nullptr;
    QObject* dialog_ = nullptr;
    widgets::MediaZoomState* zoom_ = nullptr;
};

TEST_F(ImageViewerDialogViewTest, KeysZoomRotateAndResetThePictureFromMemory)
{
    testing::roomServiceWithMedia(QStringLiteral("$photo"), testing::pngBytes(QSize(320, 200), Qt::darkCyan));
    ASSERT_NO_FATAL_FAILURE(open({{QStringLiteral("eventId"), QStringLiteral("$photo")},
                                  {QStringLiteral("fileName"), QStringLiteral("ảnh.png")}}));
    ASSERT_NO_FATAL_FAILURE(waitForPicture());
    EXPECT_TRUE(item(QStringLiteral("imageViewerFileName"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("imageViewerUnsupported"))->isVisible());

    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Plus);
    // Each step multiplies the scale by 1.3: four steps from 1.0 give 1.3^4 = 2.8561, and one step
    // back divides to 1.3^3 = 2.197.
    EXPECT_NEAR(zoom_->scale(), 2.8561, 1e-6);
    press(Qt::Key_Minus);
    EXPECT_NEAR(zoom_->scale(), 2.197, 1e-6);
    // R turns the picture with and without Ctrl, so the two presses add up to two quarter turns.
    // The 0 key then clears both the turns and the zoom.
    press(Qt::Key_R, Qt::ControlModifier);
    press(Qt::Key_R);
    EXPECT_EQ(dialog_->property("quarterTurns").toInt(), 2);
    press(Qt::Key_0);
    EXPECT_EQ(dialog_->property("quarterTurns").toInt(), 0);
    EXPECT_DOUBLE_EQ(zoom_->scale(), 1.0);

    // A known text goes onto the clipboard first, so that the plain C press can be shown to leave
    // it alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    press(Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched")) << "C alone does nothing";
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ảnh.png")) << "the clipboard takes the name";

    QQuickItem* area = item(QStringLiteral("imageViewerZoomArea"));
    const QPoint centre = area->mapToScene(QPointF(area->width() / 2, area->height() / 2)).toPoint();
    // An angle delta of 120 is one notch of a common mouse wheel. The scale was reset to 1.0
    // above, so one step gives exactly 1.3.
    QWheelEvent up(centre, view_.window().mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view_.window(), &up);
    EXPECT_NEAR(zoom_->scale(), 1.3, 1e-6) << "a wheel step up zooms in";

    press(Qt::Key_Escape);
    EXPECT_FALSE(isOpen());
}

TEST_F(ImageViewerDialogViewTest, APeersWebAddressIsNeverFetchedOnlyCopied)
{
    // The service is given media under another event id than the one opened, so the dialog is left
    // with only the web address.
    testing::roomServiceWithMedia(QStringLiteral("$unrelated"), "x");
    ASSERT_NO_FATAL_FAILURE(open({{QStringLiteral("eventId"), QStringLiteral("$web-only")},
                                  {QStringLiteral("imageUrl"), QStringLiteral("https://peer.example/track.png")}}));
    QQuickItem* unsupported = item(QStringLiteral("imageViewerUnsupported"));
    ASSERT_TRUE(testing::waitUntil(unsupported, SIGNAL(visibleChanged()), [&] { return unsupported->isVisible(); }));
    EXPECT_FALSE(item(QStringLiteral("imageViewerFileName"))->isVisible());

    // Here no file name was given, so copying takes the address instead, and Meta works as the
    // modifier just as Ctrl does above.
    press(Qt::Key_C, Qt::MetaModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://peer.example/track.png"));

    // A tap beside the picture closes the dialog.
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, QPoint(20, 350));
    QSignalSpy closed(dialog_, SIGNAL(closed()));
    // The dialog may have closed before the spy existed, so the wait only runs while it still
    // reports itself open.
    if (isOpen()) {
        ASSERT_TRUE(closed.wait(tessaly::testing::kAwaitCeilingMs));
    }
}

} // namespace
} // namespace tessaly::features::chat
