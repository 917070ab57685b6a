// The call engine plug-in loads its module on the first call that needs it.
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/desktop/webrtc_engine_module.h"
#include "platform/plugins/webrtc_plugin.h"
#include "tests/support/await_task.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QVideoSink>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::plugins {
namespace {

using testing::awaitTask;

// libgstwebrtc is the engine's alone: Qt Multimedia maps GStreamer itself
// for a video sink.
constexpr const char* kEngineLibrary = "libgstwebrtc-1.0";

// Linux lists the files mapped into the process here, one path to a line, so a part of the
// library's file name is enough. A list that cannot be opened also counts as not mapped.
bool mapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

// "name: message" of the engine error a call raised, empty without one.
template <class T>
QString engineErrorOf(QCoro::Task<T> task)
{
    // The task's result is dropped, as only its failure matters. Exceptions of other types pass
    // through and fail the test.
    try {
        awaitTask(std::move(task));
    } catch (const MediaEngineError& error) {
        return error.name() + QStringLiteral(": ") + error.message();
    }
    return {};
}

TEST(WebRtcOnFirstUseTest, NoMediaLibraryIsMappedUntilACallNeedsTheEngine)
{
    ASSERT_FALSE(mapped(kEngineLibrary)) << "this test binary links the engine's libraries itself";
    const std::unique_ptr<WebRtcPlugin> engine = createDesktopWebRtc(QStringLiteral(TESSALY_WEBRTC_ENGINE_MODULE));
    const std::unique_ptr<VideoRenderer> renderer = engine->createRenderer();
    QVideoSink sink;
    int sinkChanges = 0;
    QObject::connect(renderer.get(), &VideoRenderer::videoSinkChanged, [&sinkChanges] { ++sinkChanges; });
    // Setting the same sink a second time must not signal again, which is why one change is
    // expected below. This and the calls up to setVolume can be served without the engine, so none
    // of them may load it.
    renderer->setVideoSink(&sink);
    renderer->setVideoSink(&sink);
    renderer->setStream(nullptr);
    awaitTask(renderer->dispose());
    awaitTask(engine->setVolume(nullptr, 0.5));

    // Before any load the answer is yes, without looking at the module. Only a load that was tried
    // and failed turns it to no, as the failure test below shows.
    EXPECT_TRUE(engine->isAvailable());
    EXPECT_EQ(renderer->videoSink(), &sink);
    EXPECT_EQ(sinkChanges, 1);
    EXPECT_FALSE(mapped(kWebRtcEngineModuleName));
    EXPECT_FALSE(mapped(kEngineLibrary));

    // This is the first call that needs the engine, so the mapping checks before and after it
    // enclose the load.
    const MediaStreamPtr stream = awaitTask(engine->createLocalMediaStream(QStringLiteral("gathered")));
    ASSERT_TRUE(stream);
    // Only the start is compared, which leaves the engine free to add to the label it was given.
    EXPECT_TRUE(stream->id().startsWith(QStringLiteral("gathered")));
    EXPECT_TRUE(mapped(kWebRtcEngineModuleName));
    EXPECT_TRUE(mapped(kEngineLibrary));

    // The renderer made before the load hands its sink to the engine's own.
    awaitTask(renderer->initialize());
    renderer->setStream(stream);
    EXPECT_EQ(renderer->stream(), stream);
    EXPECT_EQ(renderer->videoSink(), &sink);
    // Disposing of it with a stream set also lets go of that stream.
    awaitTask(renderer->dispose());
    EXPECT_EQ(renderer->stream(), nullptr);
}

// Goes through three ways for a load to fail: no file, a file that is no library, and a real
// library that lacks the entry point. In each case the first call sets the error text that the
// later ones must repeat.
TEST(WebRtcEngineModuleFailureTest, EveryCallNeedingTheEngineFailsWithTheReasonAndNothingElseDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("engine.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    // Closing writes the buffered text out, so the loader finds a file with contents and not an
    // empty one.
    text.close();
    const struct {
        const char* what;
        QString path;
        QString reason;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("absent")), {}},
        {"not a library", text.fileName(), {}},
        {"without the entry point", QStringLiteral(TESSALY_PLUGINS_LIBRARY), QString::fromLatin1(kWebRtcEngineEntryPointName)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<WebRtcPlugin> engine = createDesktopWebRtc(c.path);
        EXPECT_TRUE(engine->isAvailable());
        const std::unique_ptr<VideoRenderer> renderer = engine->createRenderer();

        const QString first = engineErrorOf(engine->createPeerConnection({{"iceServers", nlohmann::ordered_json::array()}}));
        EXPECT_TRUE(first.startsWith(QStringLiteral("NotSupportedError: The call engine could not be loaded: "))) << first.toStdString();
        // Only the third case names a reason. An empty QString is contained in any text, so the
        // other two cases rest on the message's opening alone.
        EXPECT_TRUE(first.contains(c.reason)) << first.toStdString();
        EXPECT_FALSE(engine->isAvailable());

        // Each entry starts its call only when run, after the failure is known. They capture by
        // reference, which works because the list is used up within the same round of the loop.
        const std::vector<std::pair<const char*, std::function<QString()>>> calls{
            {"user media", [&] { return engineErrorOf(engine->getUserMedia({{"audio", true}})); }},
            {"display media", [&] { return engineErrorOf(engine->getDisplayMedia({{"video", true}})); }},
            {"local stream", [&] { return engineErrorOf(engine->createLocalMediaStream(QStringLiteral("s"))); }},
            {"speakerphone", [&] { return engineErrorOf(engine->setSpeakerphoneOn(false)); }},
            {"renderer", [&] { return engineErrorOf(renderer->initialize()); }},
        };
        for (const auto& [call, run] : calls) {
            SCOPED_TRACE(call);
            // The whole text is compared, so a later call may not report a different or shorter
            // reason than the first.
            EXPECT_EQ(run(), first);
        }
        // An empty result means that no error was raised: with no engine there is no volume to set
        // and nothing to release, so both calls simply complete.
        EXPECT_EQ(engineErrorOf(engine->setVolume(nullptr, 1.0)), QString());
        EXPECT_EQ(engineErrorOf(renderer->dispose()), QString());
    }
}

} // namespace
} // namespace tessaly::plugins
