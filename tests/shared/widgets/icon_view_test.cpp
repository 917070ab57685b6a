/*
 * Judges icons by the pixels they put on screen, not by their properties alone. A helper cuts an
 * icon's square out of a grabbed window frame, and another counts the pixels close to a given
 * colour. The test uses both to compare shape, size and colour, then changes an icon's colour,
 * visibility and name and looks again.
 */
#include "tests/shared/widgets/widgets_view_fixture.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

class IconViewTest : public WidgetsViewFixture {
protected:
    // The icon's square of the window's frame.
    QImage drawnIcon(const char* objectName)
    {
        QQuickItem* icon = item(objectName);
        const QImage frame = view_.window().grabWindow();
        // Scene coordinates are logical, while the grabbed frame is in device pixels. At a ratio
        // of 2, a 24 pixel icon at x 32 is cut from x 64 and is 48 wide.
        const qreal ratio = frame.devicePixelRatio();
        const QRectF area = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
        return frame.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
    }

    // Pixels of the image within a small distance of the colour.
    static int countColour(const QImage& image, QColor colour)
    {
        int near = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The distance is the sum of the three channel differences. Against #d00000, which
                // is (208, 0, 0), a pixel of (210, 10, 10) is 22 away and counts, while white is
                // 557 away. Blended edge pixels mostly fall outside.
                if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                        + std::abs(pixel.blue() - colour.blue()) < 40)
                    ++near;
            }
        }
        return near;
    }
};

TEST_F(IconViewTest, IconsAreDrawnInTheirColourAndFollowChanges)
{
    QQuickItem* page = show(R"(
Rectangle {
    width: 200; height: 60; color: "white"
    Row {
        spacing: 8
        VeskaIcon { objectName: "first"; name: "add_circle"; color: "#d00000"; width: 24; height: 24 }
        VeskaIcon { objectName: "second"; name: "add_circle"; color: "#d00000"; width: 24; height: 24 }
        VeskaIcon { objectName: "large"; name: "add_circle"; color: "#d00000"; width: 48; height: 48 }
        VeskaIcon { objectName: "unknown"; name: "no_such_icon"; color: "#d00000"; width: 24; height: 24 }
    }
})");
    ASSERT_TRUE(page);
    const QColor red("#d00000");

    const QImage first = drawnIcon("first");
    EXPECT_GT(countColour(first, red), 20) << "the shape is drawn in its colour";
    EXPECT_EQ(drawnIcon("second"), first) << "two icons of one shape, size and colour look alike";
    // Twice the edge gives four times the area. With 300 matching pixels in the small icon, the
    // large one needs more than 1,160; the 40 allow for differences along the edges.
    EXPECT_GT(countColour(drawnIcon("large"), red), 4 * countColour(first, red) - 40)
        << "a larger icon is drawn at its own size, not scaled up from a small one";
    EXPECT_FALSE(prop(item("unknown"), "valid").toBool());
    EXPECT_EQ(countColour(drawnIcon("unknown"), red), 0) << "an unknown name draws nothing";

    // A new colour, then hidden and shown again.
    QQuickItem* second = item("second");
    // Each look grabs a new frame, so the change shows without a separate wait. The old colour
    // must be gone entirely, not just covered in part.
    second->setProperty("color", QColor("#0000d0"));
    EXPECT_EQ(countColour(drawnIcon("second"), red), 0);
    EXPECT_GT(countColour(drawnIcon("second"), QColor("#0000d0")), 20);
    second->setVisible(false);
    // A Row closes the gap left by a hidden item, so a red neighbour may now stand in this square.
    // Counting blue pixels still tells whether the hidden icon is drawn.
    EXPECT_EQ(countColour(drawnIcon("second"), QColor("#0000d0")), 0);
    second->setVisible(true);
    EXPECT_GT(countColour(drawnIcon("second"), QColor("#0000d0")), 20);
    // Another shape in the same place.
    item("first")->setProperty("name", QStringLiteral("add"));
    // Compared with the picture taken at the start, so the icon must have dropped its earlier
    // shape; the count below proves it did not just go blank.
    EXPECT_NE(drawnIcon("first"), first);
    EXPECT_GT(countColour(drawnIcon("first"), red), 10);
}

} // namespace
} // namespace tessaly::testing
