/*
 * Drives the crop frame with real mouse events in an exposed window and reads the resulting crop
 * back as fractions of the picture. The QML handler writes each reported crop back into the item,
 * so a drag goes from the event through the signal to the property that the tests read.
 */
#include "features/ai/editor/image_crop_overlay.h"
#include "tests/support/qml_test_window.h"

#include "tests/features/ai/crop_near.h"

#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

// The crop frame in a window, set back from what it reports as the editor
// does; any QML warning fails the test.
class ImageCropOverlayViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData("import Tessaly.Ai\n"
                          "ImageCropOverlay {\n"
                          "    width: 400; height: 300; imageAspect: 4 / 3\n"
                          "    crop: Qt.rect(0.25, 0.25, 0.5, 0.5)\n"
                          "    property int edits: 0\n"
                          "    onCropEdited: (next) => { crop = next; edits += 1 }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/tests/CropOverlay.qml")));
        overlay_.reset(qobject_cast<ImageCropOverlay*>(component.create()));
        ASSERT_NE(overlay_, nullptr) << component.errorString().toStdString();
        overlay_->setParentItem(view_.window().contentItem());
    }
    void TearDown() override
    {
        // The item goes first, so that warnings raised while it is destroyed are still counted
        // below.
        overlay_.reset();
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
    }

    void drag(QPoint from, QPoint by)
    {
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, from);
        // Moves in quarters, as a hand would; the last one lands on from + by, so the release adds
        // no movement of its own.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(&view_.window(), from + by * step / 4);
        QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, from + by);
    }
    NormalizedCrop crop() const
    {
        const QRectF r = overlay_->property("crop").toRectF();
        return {r.x(), r.y(), r.width(), r.height()};
    }

    // Declared before overlay_, and so destroyed after it: the item never outlives its window and
    // engine.
    testing::QmlTestWindow view_{QSize(640, 560)};
    std::unique_ptr<ImageCropOverlay> overlay_;
};

TEST_F(ImageCropOverlayViewTest, DragsMoveAndResizeTheFrame)
{
    struct Case {
        const char* name;
        QPoint from;
        QPoint by;
        NormalizedCrop expected;
    };
    // In the 400 × 300 item the frame covers x 100 to 300 and y 75 to 225. A drag by (40, −30) is
    // a tenth of each side, which moves left from 0.25 to 0.35 and top to 0.15. The press at (114,
    // 89) is 14 pixels inside the corner and still takes hold of it. The last drag stops at the
    // picture's edge, so the size ends at 1 − 0.25 = 0.75.
    const std::vector<Case> cases = {
        {"outside, far from the corners", {20, 20}, {40, 40}, {0.25, 0.25, 0.5, 0.5}},
        {"inside", {200, 150}, {40, -30}, {0.35, 0.15, 0.5, 0.5}},
        {"the top-left corner from inside", {114, 89}, {-40, -30}, {0.15, 0.15, 0.6, 0.6}},
        {"the bottom-right corner past the edge", {300, 225}, {200, 200}, {0.25, 0.25, 0.75, 0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same frame, not from where the last drag left it.
        overlay_->setProperty("crop", QRectF(0.25, 0.25, 0.5, 0.5));
        drag(c.from, c.by);
        expectCropNear(crop(), c.expected);
        EXPECT_FALSE(overlay_->property("dragging").toBool());
    }
}

TEST_F(ImageCropOverlayViewTest, ALockedAspectKeepsItsShapeWhileACornerIsDragged)
{
    overlay_->setProperty("lockedAspect", 1.0);
    overlay_->setProperty("crop", QRectF(0, 0, 0.5, 0.5));
    drag({200, 150}, {40, 0});
    // The frame starts 200 pixels wide and grows to 240, which is 240 / 400 = 0.6. A square is
    // then 240 high, 240 / 300 = 0.8, although the mouse did not move down.
    expectCropNear(crop(), {0, 0, 0.6, 0.8});
}

} // namespace
} // namespace tessaly::features::ai
