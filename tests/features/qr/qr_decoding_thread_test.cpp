#include "features/qr/logic/qr_scanner_controller.h"
#include "platform/plugins/plugin_registry.h"
#include "shared/widgets/scanner/qr_frame_decoder.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/next_signal.h"
#include "tests/support/photographed_qr.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::features::qr {
namespace {

using namespace Qt::StringLiterals;

constexpr char kCode[] = "matrix:u/bob:example.org?action=chat";

// The scanner reading a picture file; the user id it found.
std::optional<QString> readByPicture(const QImage& picture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"code.png"_s);
    if (!picture.save(path))
        return std::nullopt;
    plugins::PluginRegistry registry;
    auto files = std::make_unique<chat::ScriptedFileSelector>();
    files->answer = {path};
    registry.registerPlugin(std::move(files));
    plugins::PluginRegistry::install(&registry);
    QrScannerController controller;
    auto found = testing::nextValue<QString>(&controller, &QrScannerController::userFound);
    controller.pickPicture();
    const std::optional<QString> userId = testing::awaitTask(std::move(found));
    plugins::PluginRegistry::install(nullptr);
    return userId;
}

// The camera's decoder handed one frame; the text of the first code it read.
std::optional<QString> readByFrame(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRX8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return std::nullopt;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y), image.bytesPerLine());
    frame.unmap();
    QVideoSink sink;
    widgets::QrFrameDecoder decoder;
    decoder.setVideoSink(&sink);
    auto detected = testing::nextValue<QVariantList>(&decoder, &widgets::QrFrameDecoder::detected);
    sink.setVideoFrame(frame);
    const std::optional<QVariantList> codes = testing::awaitTask(std::move(detected));
    if (!codes || codes->isEmpty())
        return std::nullopt;
    return codes->first().toMap().value(u"text"_s).toString();
}

// Ends the global pool's threads now, as half a minute idle does, then makes
// futures of its own: they reuse the blocks of futures freed before, and the
// allocator aborts on a block that was freed twice. False on a hang.
bool poolThreadsEnd()
{
    if (!QThreadPool::globalInstance()->waitForDone(testing::kAwaitCeilingMs))
        return false;
    for (int i = 0; i < 16; ++i)
        QtConcurrent::run([] {}).waitForFinished();
    return QThreadPool::globalInstance()->waitForDone(testing::kAwaitCeilingMs);
}

struct Reader {
    const char* name;
    std::function<std::optional<QString>(const QImage&)> read;
    QString expected;
};

// Decoding runs on a pool thread; the heap has to stay sound after that thread ends.
TEST(QrDecodingThreadTest, TheAppOutlivesTheThreadThatDecodedACode)
{
    const Reader readers[] = {
        {"picture file", readByPicture, u"@bob:example.org"_s},
        {"camera frame", readByFrame, QString::fromLatin1(kCode)},
    };
    const QImage picture = testing::photographedQr(kCode);
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        // A twice-freed block is not caught on every allocation that follows; a few reads catch it.
        for (int read = 0; read < 20; ++read) {
            ASSERT_EQ(reader.read(picture), reader.expected);
            ASSERT_TRUE(poolThreadsEnd());
        }
    }
}

} // namespace
} // namespace tessaly::features::qr
