#include "shared/widgets/media/video_surface.h"
#include "tests/shared/widgets/two_colour_frame.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/process_runner.h"
#include "tests/support/qml_test_window.h"

#include <QDir>
#include <QQmlComponent>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly::widgets {
namespace {

// Built twice: once under the Software scene graph a machine without a GPU
// render node gets, once under OpenGL where the platform has it (a run on a
// display; the offscreen platform may have none).
#ifdef TESSALY_SOFTWARE_SCENE_GRAPH
constexpr bool kSoftware = true;
#else
constexpr bool kSoftware = false;
#endif

class VideoSurfaceViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QQuickWindow::setGraphicsApi(kSoftware ? QSGRendererInterface::Software : QSGRendererInterface::OpenGL);
    }

    // The scene's items below a black 320 by 320 square, shown.
    QQuickItem* show(const QString& items)
    {
        QQmlComponent component(&view_.engine());
        component.setData(QStringLiteral("import QtQuick\nimport QtMultimedia\nimport Tessaly.Widgets\n"
                                          "Rectangle {\n  width: 320; height: 320; color: 'black'\n%1\n}")
                              .arg(items)
                              .toUtf8(),
                          QUrl());
        root_.reset(qobject_cast<QQuickItem*>(component.create()));
        QQuickItem* root = root_.get();
        EXPECT_TRUE(root) << component.errorString().toStdString();
        if (!root)
            return nullptr;
        root->setParentItem(view_.window().contentItem());
        EXPECT_TRUE(view_.showAndWaitExposed());
        return root;
    }

    // Whether the scene graph the suite asked for runs; it skips otherwise.
    bool onTheSceneGraphAsked()
    {
        const auto api = view_.window().rendererInterface()->graphicsApi();
        if (!kSoftware && api != QSGRendererInterface::OpenGL)
            return false;
        EXPECT_EQ(api == QSGRendererInterface::Software, kSoftware);
        return true;
    }

    QImage grab() { return view_.window().grabWindow().convertToFormat(QImage::Format_RGB32); }

    // Pixels in the window's grab that are not black, in the given rows.
    int litPixels(int fromRow, int toRow)
    {
        const QImage shot = grab();
        int lit = 0;
        for (int y = fromRow; y < std::min(toRow, shot.height()); ++y)
            for (int x = 0; x < shot.width(); ++x)
                lit += qGray(shot.pixel(x, y)) > 24;
        return lit;
    }

    testing::QmlTestWindow view_{{320, 320}};
    std::unique_ptr<QQuickItem> root_;
};

// A short film of colour bars, played in a loop.
class VideoSurfaceFilmTest : public VideoSurfaceViewTest {
protected:
    void SetUp() override
    {
        const QString gstLaunch = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        if (gstLaunch.isEmpty())
            GTEST_SKIP() << "gst-launch-1.0 makes the test film";
        ASSERT_TRUE(folder_.isValid());
        // Colour bars with no black in them, wider than high.
        film_ = QDir(folder_.path()).filePath(QStringLiteral("bars.avi"));
        const testing::ProcessResult made = testing::runProcess(
            {.program = gstLaunch,
             .arguments = {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("pattern=smpte75"),
                           QStringLiteral("num-buffers=20"), QStringLiteral("!"),
                           QStringLiteral("video/x-raw,framerate=10/1,width=64,height=32"), QStringLiteral("!"),
                           QStringLiteral("jpegenc"), QStringLiteral("!"), QStringLiteral("avimux"), QStringLiteral("!"),
                           QStringLiteral("filesink"), QStringLiteral("location=") + film_}});
        ASSERT_EQ(made.exitCode, 0) << made.standardError.toStdString();
    }

    VideoSurface* play(const char* fillMode)
    {
        QQuickItem* root = show(QStringLiteral("  VideoSurface { id: surface; objectName: 'surface'; anchors.fill: parent\n"
                                               "                 fillMode: VideoSurface.%1 }\n"
                                               "  MediaPlayer { objectName: 'player'; videoOutput: surface; source: '%2'\n"
                                               "                loops: MediaPlayer.Infinite }")
                                    .arg(QLatin1String(fillMode), QUrl::fromLocalFile(film_).toString()));
        if (!root)
            return nullptr;
        auto* surface = qobject_cast<VideoSurface*>(view_.findItem(QStringLiteral("surface")));
        QSignalSpy shown(surface, &VideoSurface::frameShown);
        QMetaObject::invokeMethod(root->findChild<QObject*>(QStringLiteral("player")), "play");
        EXPECT_TRUE(!shown.isEmpty() || shown.wait(testing::kAwaitCeilingMs));
        return surface;
    }

    QTemporaryDir folder_;
    QString film_;
};

TEST_F(VideoSurfaceFilmTest, DrawsTheFilmsFramesFittedOrCropped)
{
    VideoSurface* surface = play("PreserveAspectFit");
    ASSERT_TRUE(surface);
    if (!onTheSceneGraphAsked())
        GTEST_SKIP() << "this platform has no OpenGL scene graph";
    // Fitted, the picture is 320 by 160 with black bars above and below.
    EXPECT_EQ(litPixels(0, 78), 0);
    EXPECT_GT(litPixels(82, 238), 320 * 156 * 3 / 4);
    EXPECT_EQ(litPixels(242, 320), 0);
    // Cropped, it fills the whole item.
    surface->setFillMode(VideoSurface::PreserveAspectCrop);
    EXPECT_GT(litPixels(0, 320), 320 * 320 * 3 / 4);
    EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(VideoSurfaceViewTest, ACallsFrameReachesTheScreenInItsColoursAsIsOrMirrored)
{
    // What a call's renderer hands over: planar YUV frames into the sink.
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as is");
        show(QStringLiteral("  VideoSurface { objectName: 'surface'; anchors.fill: parent\n"
                            "    transform: Scale { origin.x: 160; xScale: %1 } }")
                 .arg(mirrored ? -1 : 1));
        if (!onTheSceneGraphAsked())
            GTEST_SKIP() << "this platform has no OpenGL scene graph";
        auto* surface = qobject_cast<VideoSurface*>(view_.findItem(QStringLiteral("surface")));
        ASSERT_TRUE(surface);
        QSignalSpy shown(surface, &VideoSurface::frameShown);
        surface->videoSink()->setVideoFrame(testing::twoColourFrame(QVideoFrameFormat::Format_YUV420P, {64, 32}));
        // A conversion done before the surface awaits it shows the picture at once.
        ASSERT_TRUE(!shown.isEmpty() || shown.wait(testing::kAwaitCeilingMs));
        // Fitted: 320 by 160 between black bars, red left and blue right unless mirrored.
        const QImage shot = grab();
        const QColor left = mirrored ? Qt::blue : Qt::red;
        const QColor right = mirrored ? Qt::red : Qt::blue;
        EXPECT_TRUE(testing::near(shot.pixelColor(80, 160), left)) << shot.pixelColor(80, 160).name().toStdString();
        EXPECT_TRUE(testing::near(shot.pixelColor(240, 160), right)) << shot.pixelColor(240, 160).name().toStdString();
        EXPECT_TRUE(testing::near(shot.pixelColor(160, 40), Qt::black)) << shot.pixelColor(160, 40).name().toStdString();
        // An invalid frame ends the stream: the picture goes.
        surface->videoSink()->setVideoFrame(QVideoFrame());
        EXPECT_TRUE(testing::near(grab().pixelColor(80, 160), Qt::black));
    }
    EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace tessaly::widgets
