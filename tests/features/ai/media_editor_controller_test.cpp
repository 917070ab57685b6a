/*
 * Drives MediaEditorController directly, without a QML scene; the first test also attaches an
 * EditedPhotoView to check that the view's shape follows the edits. Photos are JPEG bytes made in
 * memory, so a load runs real decoding, and awaitTask completes each load before any state is
 * read. The second test loads good, broken and good bytes in turn on one controller, to pin down
 * which state each load keeps or clears.
 */
#include "features/ai/editor/edited_photo_view.h"
#include "features/ai/editor/media_editor_controller.h"
#include "tests/features/ai/crop_near.h"
#include "tests/support/await_task.h"

#include <QBuffer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using testing::awaitTask;

QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(120, 90, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

TEST(MediaEditorControllerTest, APhotoOpensWithinTheBoundAndItsCropFollowsTheTools)
{
    MediaEditorController editor;
    EditedPhotoView view;
    editor.setView(&view);
    QSignalSpy busy(&editor, &MediaEditorController::busyChanged);
    awaitTask(editor.loadPhoto(jpeg(4000, 3000)));
    // The longer side is brought down to 2048, and the other follows: 3000 * 2048 / 4000 = 1536.
    EXPECT_EQ(editor.photoSize(), QSize(2048, 1536));
    // One change to busy and one back; a third signal would mean the state flickered during the
    // load.
    ASSERT_EQ(busy.size(), 2);
    EXPECT_FALSE(editor.busy());
    EXPECT_DOUBLE_EQ(view.contentAspect(), 2048.0 / 1536);

    editor.chooseAspect(editor.aspectLabels().indexOf(QStringLiteral("1:1")));
    // A full-height square on 2048 x 1536 is 1536 / 2048 = 0.75 wide, which leaves (1 - 0.75) / 2
    // = 0.125 on each side.
    expectCropNear(editor.adjustments().crop, {0.125, 0, 0.75, 1});
    EXPECT_DOUBLE_EQ(view.contentAspect(), 1.0);
    editor.rotate();
    EXPECT_EQ(editor.aspectLabels().value(editor.aspect()), QStringLiteral("Tự do"));
    expectCropNear(editor.adjustments().crop, {0, 0.125, 1, 0.75});
    EXPECT_DOUBLE_EQ(editor.imageAspect(), 0.75);

    EXPECT_TRUE(editor.canReset());
    editor.resetAll();
    EXPECT_FALSE(editor.canReset());
    editor.setBrightness(0.35);
    EXPECT_EQ(MediaEditorController::percent(editor.brightness()), 35);
    EXPECT_TRUE(editor.canReset());
    EXPECT_EQ(editor.filterLabels().value(int(ImageFilterPreset::sepia)), QStringLiteral("Cổ điển"));
}

TEST(MediaEditorControllerTest, ASecondPhotoStartsOverButABadOneKeepsTheOpenPhoto)
{
    MediaEditorController editor;
    QSignalSpy messages(&editor, &MediaEditorController::message);
    awaitTask(editor.loadPhoto(jpeg(800, 600)));
    editor.setProperty("tool", QStringLiteral("filter"));
    editor.setFilter(int(ImageFilterPreset::mono));
    editor.chooseAspect(editor.aspectLabels().indexOf(QStringLiteral("16:9")));

    awaitTask(editor.loadPhoto(QByteArrayLiteral("not a photo")));
    // Asserted, not expected, because the next line indexes into the spy's first signal.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0][0].toString().startsWith(QStringLiteral("Không mở được ảnh: ")));
    EXPECT_EQ(editor.photoSize(), QSize(800, 600));
    EXPECT_EQ(editor.adjustments().filter, ImageFilterPreset::mono);
    EXPECT_FALSE(editor.busy());

    awaitTask(editor.loadPhoto(jpeg(600, 900)));
    EXPECT_EQ(editor.photoSize(), QSize(600, 900));
    EXPECT_TRUE(editor.adjustments().isIdentity());
    EXPECT_EQ(editor.aspect(), kFreeAspect);
    // The chosen tool belongs to the screen rather than to the photo, so it survives a load that
    // clears filter, crop and shape.
    EXPECT_EQ(editor.property("tool").toString(), QStringLiteral("filter"));
}

} // namespace
} // namespace tessaly::features::ai
