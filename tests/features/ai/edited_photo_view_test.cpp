/*
 * Compares what the photo view paints with what renderAdjustedImage makes of the same photo and
 * edit. A QML-created view gets a four-coloured photo, then one set of adjustments after another,
 * and is painted into an offscreen image. Sample points at equal fractions of both pictures must
 * then agree in colour.
 */
#include "features/ai/editor/edited_photo_view.h"
#include "features/ai/editor/image_render.h"
#include "tests/support/qml_test_window.h"

#include <QPainter>
#include <QQmlComponent>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

// Four quadrants of their own colour, so a crop or turn shows where each went.
QImage quadrants()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 200, 150, QColor(220, 40, 40));
    painter.fillRect(200, 0, 200, 150, QColor(40, 200, 60));
    painter.fillRect(0, 150, 200, 150, QColor(40, 60, 220));
    painter.fillRect(200, 150, 200, 150, QColor(230, 220, 40));
    return image;
}

// Calls paint directly, so no frame has to be rendered by the window. The image starts out
// transparent because a new QImage holds undefined pixels.
QImage painted(EditedPhotoView& view)
{
    QImage out(view.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    view.paint(&painter);
    return out;
}

// The largest difference in a single colour channel, so an error in one channel is not averaged
// away.
int distance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST(EditedPhotoViewTest, ShowsWhatTheExportWouldHold)
{
    testing::QmlTestWindow window;
    QQmlComponent component(&window.engine());
    component.setData("import Tessaly.Ai\nEditedPhotoView { width: 240; height: 240 }\n",
                      QUrl(QStringLiteral("qrc:/tests/EditedPhotoView.qml")));
    std::unique_ptr<EditedPhotoView> view(qobject_cast<EditedPhotoView*>(component.create()));
    ASSERT_NE(view, nullptr) << component.errorString().toStdString();
    const QImage photo = quadrants();
    view->setPhoto(photo);

    struct Case {
        const char* name;
        int turns;
        bool mirror;
        NormalizedCrop crop;
        bool cropped;
    };
    // A quarter turn makes the 400 by 300 photo 300 by 400, which is why the centred square is
    // worked out from those sizes. The last case sets a crop but turns cropping off, so the crop
    // must have no effect.
    const Case cases[] = {
        {"right half", 0, false, {0.5, 0, 0.5, 1}, true},
        {"turned square", 1, false, NormalizedCrop::centered(1, 300, 400), true},
        {"mirrored, turned back, whole", 3, true, {0.2, 0.2, 0.5, 0.5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageAdjustments a = ImageAdjustments{}.withQuarterTurns(c.turns);
        a.flipHorizontal = c.mirror;
        a.crop = c.crop;
        a.filter = ImageFilterPreset::cool;
        a.contrast = 0.3;
        view->setAdjustments(a);
        view->setProperty("cropped", c.cropped);

        ImageAdjustments expectedEdit = a;
        // With cropping off the view shows the whole photo, so the expected picture is rendered
        // without the crop while the other edits stay.
        if (!c.cropped)
            expectedEdit.crop = {};
        const QImage expected = renderAdjustedImage(photo, expectedEdit);
        EXPECT_NEAR(view->property("contentAspect").toReal(), double(expected.width()) / expected.height(), 1e-9);

        const QImage shown = painted(*view);
        // The view is 240 by 240 whatever the picture's shape, so points are matched by fraction,
        // not by pixel. 0.2 and 0.8 keep away from the middle, where the colours meet.
        for (double fx : {0.2, 0.8}) {
            for (double fy : {0.2, 0.8}) {
                const QColor want = expected.pixelColor(int(fx * expected.width()), int(fy * expected.height()));
                const QColor got = shown.pixelColor(int(fx * shown.width()), int(fy * shown.height()));
                EXPECT_LE(distance(got, want), 3) << fx << "," << fy;
            }
        }
    }
    EXPECT_TRUE(window.warnings().isEmpty()) << window.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tessaly::features::ai
