/*
 * Makes small test videos with gst-launch-1.0 and checks the length in milliseconds that the
 * gateway reads back from them. The fixture finds the tool before the test body runs and writes
 * the clips into a temporary folder, and the test awaits the gateway's answer for one file after
 * another. A text file with a video's name must give no length.
 */
#include "features/social/screens/feed_sheets_gateway.h"
#include "tests/support/await_task.h"
#include "tests/support/process_runner.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

// The length of real video files as the platform's media layer reads it:
// the studio refuses a video over two minutes by it.
class StoryVideoLengthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gstLaunch_ = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        // GTEST_SKIP returns from SetUp and the test body does not run, so a machine without the
        // tool reports a skip, not a failure.
        if (gstLaunch_.isEmpty())
            GTEST_SKIP() << "gst-launch-1.0 makes the test videos";
        ASSERT_TRUE(folder_.isValid());
    }
    // A video of that many seconds at one frame a second.
    QString video(int seconds)
    {
        const QString path = QDir(folder_.path()).filePath(QStringLiteral("clip_%1.avi").arg(seconds));
        const testing::ProcessResult made = testing::runProcess(
            {.program = gstLaunch_,
             .arguments = {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=%1").arg(seconds),
                           QStringLiteral("!"), QStringLiteral("video/x-raw,framerate=1/1,width=16,height=16"),
                           QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"), QStringLiteral("avimux"),
                           QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path}});
        // EXPECT, because an ASSERT macro returns nothing and does not compile in a method that
        // returns a QString.
        EXPECT_EQ(made.exitCode, 0) << made.standardError.toStdString();
        return path;
    }

    QString gstLaunch_;
    QTemporaryDir folder_;
    ServiceFeedSheetsGateway gateway_;
};

TEST_F(StoryVideoLengthTest, ReadsTheLengthOfAFileAndNothingForOneThatIsNoVideo)
{
    const struct {
        int seconds;
        bool overLimit;
    } cases[] = {{3, false}, {121, true}};
    for (const auto& c : cases) {
        const std::optional<qint64> length = testing::awaitTask(gateway_.videoDurationMs(video(c.seconds)));
        ASSERT_TRUE(length.has_value()) << c.seconds;
        // One buffer a second makes the buffer count the length: 3 buffers should read as about
        // 3000 ms, give or take one frame.
        EXPECT_NEAR(double(*length), c.seconds * 1000.0, 1000.0) << c.seconds;
        // Needed besides the tolerance above, which would accept 120000 ms for the 121 second
        // clip, a value that is not over the limit.
        EXPECT_EQ(*length > 120'000, c.overLimit) << c.seconds;
    }
    const QString text = QDir(folder_.path()).filePath(QStringLiteral("notes.mp4"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a video");
    // Closing flushes the text to disk before the gateway opens the file.
    file.close();
    EXPECT_EQ(testing::awaitTask(gateway_.videoDurationMs(text)), std::nullopt);
}

} // namespace
} // namespace tessaly::features::social
