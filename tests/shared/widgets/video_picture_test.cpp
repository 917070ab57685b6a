#include "shared/widgets/media/video_frame_picture.h"
#include "shared/widgets/media/video_picture_maker.h"
#include "tests/shared/widgets/two_colour_frame.h"
#include "tests/support/await_ceiling.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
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
        EXPECT_TRUE(near(whole.pixelColor(28, 8), Qt::blue)) << whole.pixelColor(28, 8).name().toStdString();
        // The right half alone, beyond the frame's edge clipped to it.
        const QImage right = videoFramePicture(frame, QRect(8, 0, 16, 8), {4, 4});
        ASSERT_EQ(right.size(), QSize(4, 4));
        EXPECT_TRUE(near(right.pixelColor(0, 0), Qt::blue)) << right.pixelColor(0, 0).name().toStdString();
    }
    EXPECT_TRUE(videoFramePicture(QVideoFrame(), QRect(0, 0, 4, 4), {4, 4}).isNull());
    EXPECT_TRUE(videoFramePicture(twoColourFrame(QVideoFrameFormat::Format_NV12, {4, 4}), QRect(8, 8, 4, 4), {4, 4})
                    .isNull());
}

TEST(VideoPictureMaker, ConvertsOffTheCallingThreadAndDropsWhatWaitedBehindANewerFrame)
{
    QSemaphore release;
    QMutex lock;
    std::vector<int> converted;
    std::vector<QThread*> threads;
    VideoPictureMaker maker(nullptr, [&](const VideoPictureJob& job) {
        {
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
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return maker.picture().width() == 5; }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(made.count(), 2);
    QMutexLocker held(&lock);
    EXPECT_EQ(converted, (std::vector<int>{1, 5}));
    for (QThread* thread : threads)
        EXPECT_NE(thread, QThread::currentThread());
}

} // namespace
} // namespace tessaly::widgets
