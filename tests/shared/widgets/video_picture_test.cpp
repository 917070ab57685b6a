/*
 * Checks that videoFramePicture turns a crop of a video frame into a scaled QImage across planar,
 * semi-planar, packed and RGB formats, and that VideoPictureMaker converts on another thread and
 * skips outdated frames. The conversion tests build their frames in memory, half red and half blue
 * or in one-pixel grey stripes, then compare chosen pixels by nearness, as YUV does not carry
 * colours exactly. The maker test passes in its own conversion function, which records each job
 * under a mutex and blocks the first one on a semaphore while newer jobs arrive.
 */
#include "shared/widgets/media/video_frame_picture.h"
#include "shared/widgets/media/video_picture_maker.h"
#include "tests/shared/widgets/two_colour_frame.h"
#include "tests/support/await_ceiling.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <cstring>
#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

using testing::near;
using testing::twoColourFrame;

TEST(VideoFramePicture, ReadsEachFormatsPlanesCropsAndScales)
{
    for (const auto format : {QVideoFrameFormat::Format_YUV420P, QVideoFrameFormat::Format_YV12,
                              QVideoFrameFormat::Format_NV12, QVideoFrameFormat::Format_NV21,
                              QVideoFrameFormat::Format_YUYV, QVideoFrameFormat::Format_UYVY,
                              QVideoFrameFormat::Format_BGRA8888, QVideoFrameFormat::Format_RGBX8888}) {
        SCOPED_TRACE(format);
        const QVideoFrame frame = twoColourFrame(format, {16, 8});
        ASSERT_TRUE(frame.isValid());
        const QImage whole = videoFramePicture(frame, QRect(0, 0, 16, 8), {32, 16});
        ASSERT_EQ(whole.size(), QSize(32, 16));
        EXPECT_TRUE(near(whole.pixelColor(4, 8), Qt::red)) << whole.pixelColor(4, 8).name().toStdString();
        // The 16 wide frame is doubled to 32, so the colours meet at column 16; columns 4 and 28
        // lie far enough from it that blending there cannot touch them.
        EXPECT_TRUE(near(whole.pixelColor(28, 8), Qt::blue)) << whole.pixelColor(28, 8).name().toStdString();
        // The right half alone, beyond the frame's edge clipped to it.
        const QImage right = videoFramePicture(frame, QRect(8, 0, 16, 8), {4, 4});
        // The crop asks for columns 8 to 23 and is cut to 8 to 15, all blue, yet the picture still
        // has the full size asked for.
        ASSERT_EQ(right.size(), QSize(4, 4));
        EXPECT_TRUE(near(right.pixelColor(0, 0), Qt::blue)) << right.pixelColor(0, 0).name().toStdString();
    }
    // An invalid frame and a crop wholly outside the frame both give a null image, not a blank
    // one.
    EXPECT_TRUE(videoFramePicture(QVideoFrame(), QRect(0, 0, 4, 4), {4, 4}).isNull());
    EXPECT_TRUE(videoFramePicture(twoColourFrame(QVideoFrameFormat::Format_NV12, {4, 4}), QRect(8, 8, 4, 4), {4, 4})
                    .isNull());
}

// A 4:2:0 frame of one-pixel grey columns, black and white by turns.
QVideoFrame stripedFrame(QSize size)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_YUV420P));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Rows are stepped by bytesPerLine because a plane's rows may be padded beyond the width. Luma
    // 16 and 235 are black and white in video range.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            frame.bits(0)[y * frame.bytesPerLine(0) + x] = x % 2 ? 235 : 16;
    // Both chroma planes have half the rows, and 128 is the neutral value that leaves the stripes
    // grey.
    for (int plane = 1; plane <= 2; ++plane)
        std::memset(frame.bits(plane), 128, frame.bytesPerLine(plane) * size.height() / 2);
    frame.unmap();
    return frame;
}

TEST(VideoFramePicture, ReadsOddCropsAndShrinksKeepingEachHalfWithoutAliasing)
{
    struct Case {
        QSize frame;
        QRect source;
        QSize size;
        int redX; // a column of the picture on the red half, then one on the blue
        int blueX;
    };
    // A crop from an odd column to one past a pair, at its edge and at its
    // end; whole blocks (8, 4), blocks finished off by scaling (3 of 60 into
    // 16), and a crop whose width does not fill the blocks.
    const Case cases[] = {{{16, 8}, {5, 1, 8, 6}, {8, 6}, 2, 3},
                          {{16, 8}, {5, 1, 8, 6}, {8, 6}, 0, 7},
                          {{64, 32}, {0, 0, 64, 32}, {8, 4}, 3, 4},
                          {{64, 32}, {0, 0, 64, 32}, {16, 8}, 7, 8},
                          {{60, 30}, {0, 0, 60, 30}, {16, 8}, 6, 9},
                          {{64, 32}, {10, 0, 46, 32}, {10, 7}, 3, 6}};
    for (const auto format : {QVideoFrameFormat::Format_YUV420P, QVideoFrameFormat::Format_NV21,
                              QVideoFrameFormat::Format_YUYV, QVideoFrameFormat::Format_UYVY}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(::testing::Message() << format << " " << each.frame.width() << " into "
                                              << each.size.width() << "x" << each.size.height());
            // The colours meet at (frame width / 2 - source x) * picture width / source width. For
            // 16 cropped from 5 and kept at 8 wide that is column 3, so 2 is the last red and 3
            // the first blue; for 64 cropped from 10, 46 wide into 10, it is 22 * 10 / 46, about
            // 4.8, so 3 and 6 lie clear of the mixed column.
            const QImage picture = videoFramePicture(twoColourFrame(format, each.frame), each.source, each.size);
            ASSERT_EQ(picture.size(), each.size);
            for (int y = 0; y < each.size.height(); ++y) {
                EXPECT_TRUE(near(picture.pixelColor(each.redX, y), Qt::red))
                    << y << " " << picture.pixelColor(each.redX, y).name().toStdString();
                EXPECT_TRUE(near(picture.pixelColor(each.blueX, y), Qt::blue))
                    << y << " " << picture.pixelColor(each.blueX, y).name().toStdString();
            }
        }
    }
    // Columns far finer than the picture's pixels come out as their mean, not as one of them.
    const QImage grey = videoFramePicture(stripedFrame({64, 32}), QRect(0, 0, 64, 32), {16, 8});
    // Each pixel spans four columns, two of luma 16 and two of 235. Their mean, 125.5, expands
    // from video range to about 127.5, while picking single columns would give black or white.
    ASSERT_EQ(grey.size(), QSize(16, 8));
    for (const QPoint at : {QPoint(0, 0), QPoint(7, 3), QPoint(15, 7)})
        EXPECT_TRUE(near(grey.pixelColor(at), QColor(128, 128, 128))) << grey.pixelColor(at).name().toStdString();
}

TEST(VideoPictureMaker, ConvertsOffTheCallingThreadAndDropsWhatWaitedBehindANewerFrame)
{
    // The conversion function captures these locals by reference, so they are declared before the
    // maker and outlive it.
    QSemaphore release;
    QMutex lock;
    std::vector<int> converted;
    std::vector<QThread*> threads;
    VideoPictureMaker maker(nullptr, [&](const VideoPictureJob& job) {
        {
            // The lock covers only the recording and is let go before the wait below, so the test
            // thread is never shut out by a held conversion.
            QMutexLocker held(&lock);
            converted.push_back(job.size.width());
            threads.push_back(QThread::currentThread());
        }
        // The first conversion holds the worker until every frame was handed over.
        if (job.size.width() == 1)
            release.tryAcquire(1, tessaly::testing::kAwaitCeilingMs);
        return QImage(job.size, QImage::Format_RGB32);
    });
    QSignalSpy made(&maker, &VideoPictureMaker::pictureMade);
    for (int width = 1; width <= 5; ++width)
        maker.submit({QVideoFrame(), QRect(), QSize(width, 1)});
    // Released only after the loop: by then width 1 occupies the worker and 5 has displaced 2, 3
    // and 4. An earlier release could let one of those be converted.
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return maker.picture().width() == 5; }, tessaly::testing::kAwaitCeilingMs));
    // One signal for width 1 and one for width 5; the displaced jobs announce nothing.
    EXPECT_EQ(made.count(), 2);
    QMutexLocker held(&lock);
    EXPECT_EQ(converted, (std::vector<int>{1, 5}));
    for (QThread* thread : threads)
        EXPECT_NE(thread, QThread::currentThread());
}

} // namespace
} // namespace tessaly::widgets
