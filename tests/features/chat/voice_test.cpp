/*
 * Checks the parts of voice messages that need no window: waveform bars, duration text, ownership
 * of the shared player and the temporary audio files. The bar tests pass sample lists to plain
 * functions and compare the returned rectangles, so their numbers spell out the layout rules. The
 * player test notes which message is told to stop when another takes over. The file tests run
 * coroutines to their end with awaitTask and look at what is left on disk, in a temporary
 * directory of their own.
 */
#include "core/rooms/timeline/voice_message_metadata.h"
#include "features/chat/voice/voice_audio_files.h"
#include "features/chat/voice/voice_duration_text.h"
#include "features/chat/voice/voice_player_manager.h"
#include "features/chat/voice/voice_waveform_geometry.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"
#include "tests/support/next_signal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using Json = nlohmann::ordered_json;
using testing::awaitTask;

// The bars a voice bubble draws from the waveform a peer sent (integers out
// of 1024 in the event), in a 38 px high box.
TEST(VoiceWaveformBars, TheSentWaveformIsScaledToRealsAndDrawnAtLeastAtFivePercent)
{
    // heights and played run parallel to the expected bars, one entry for each sample that
    // survives parsing. In the second case "256" and 768 survive: 0.25 and 0.75 of 34 px give 8.5
    // and 25.5, and at half progress the first bar alone counts as played.
    struct Case {
        const char* name;
        const char* sent;
        double width;
        double progress;
        std::vector<double> heights;
        double barWidth;
        std::vector<bool> played;
    };
    const Case cases[] = {
        // 0 and 2048 reach the bubble as 0.02 and 1.0; 0.02 is drawn as 0.05 of
        // 34 px, raised to the 4 px minimum; 1024 fills 34 px.
        {"limits", "[0, 512, 1024, 2048]", 100, 0.0, {4, 17, 34, 34}, 5.5, {false, false, false, false}},
        {"texts count, others are skipped", R"(["256", "abc", 768])", 100, 0.5, {8.5, 25.5}, 5.5, {true, false}},
        {"one bar", "[1024]", 100, 1.0, {34}, 5.5, {true}},
    };
    for (const Case& c : cases) {
        // The doubled braces matter: nlohmann reads a list of key and value pairs as an object,
        // and here one object sits inside another.
        const Json content = {{"org.matrix.msc1767.audio", {{"waveform", Json::parse(c.sent)}}}};
        const std::optional<QList<double>> samples = core::VoiceMessageMetadata::parseWaveform(content);
        ASSERT_TRUE(samples) << c.name;
        const QList<WaveformBar> bars = playerWaveformBars(*samples, {c.width, 38}, c.progress);
        ASSERT_EQ(bars.size(), qsizetype(c.heights.size())) << c.name;
        for (qsizetype i = 0; i < bars.size(); ++i) {
            EXPECT_DOUBLE_EQ(bars[i].rect.height(), c.heights[i]) << c.name << " bar " << i;
            // Bars are centred vertically: a 17 px bar in the 38 px box starts at 10.5.
            EXPECT_DOUBLE_EQ(bars[i].rect.top(), (38 - c.heights[i]) / 2) << c.name << " bar " << i;
            EXPECT_DOUBLE_EQ(bars[i].rect.width(), c.barWidth) << c.name;
            EXPECT_EQ(bars[i].played, c.played[i]) << c.name << " bar " << i;
        }
        // A single bar keeps its 5.5 px width and is not stretched, so it cannot reach both edges
        // of the 100 px box.
        if (bars.size() > 1) {
            EXPECT_DOUBLE_EQ(bars.back().rect.right(), c.width) << c.name << ": the bars span the box";
        }
    }
}

TEST(VoiceWaveformBars, ManySamplesOverlapAtTheNarrowestWidthAndEndAtTheRightEdge)
{
    // 200 samples in 200 px leave about 1 px for each, less than the 1.8 px a bar is wide, so
    // neighbours have to overlap. The right edge is compared with a tolerance because the
    // positions are fractions that do not add up exactly.
    const QList<WaveformBar> bars = playerWaveformBars(QList<double>(200, 0.5), {200, 38}, 0);
    ASSERT_EQ(bars.size(), 200);
    EXPECT_DOUBLE_EQ(bars[0].rect.width(), 1.8);
    EXPECT_LT(bars[1].rect.left(), bars[0].rect.right()) << "neighbours overlap";
    EXPECT_NEAR(bars.back().rect.right(), 200, 1e-9);
    EXPECT_TRUE(playerWaveformBars({}, {200, 38}, 0).isEmpty());
}

TEST(VoiceWaveformBars, TheLiveRowKeepsTheNewestAtTheRightEdgeAndFadesTheOlder)
{
    // Room for 40 bars: of 64 review values the last 40 are drawn.
    QList<double> review;
    // A ramp from 0 to exactly 1.0. The last value is the only full one, so a last bar at full
    // height proves that the end of the list was drawn and not its start.
    for (int i = 0; i < 64; ++i)
        review.append(i / 63.0);
    // 240 px at 6 px a step give 40 bars. The last step starts at 234 and its bar is 3.5 px wide,
    // so it ends at 237.5.
    const QList<WaveformBar> bars = liveWaveformBars(review, {240, 56}, 0, false);
    ASSERT_EQ(bars.size(), 40);
    EXPECT_DOUBLE_EQ(bars.back().rect.right(), 240 - 6 + 3.5);
    EXPECT_DOUBLE_EQ(bars.back().rect.height(), 50) << "a full level: 56 less 6";
    EXPECT_DOUBLE_EQ(bars.front().alpha, 0.35);
    EXPECT_LT(bars.front().alpha, bars.back().alpha);
    // With the last argument true the fade by age is gone and all bars share one alpha.
    for (const WaveformBar& bar : liveWaveformBars(review, {240, 56}, 0, true))
        EXPECT_DOUBLE_EQ(bar.alpha, 0.25) << "dimmed while paused";
    // Before the first level: a faint breathing row across the box.
    const QList<WaveformBar> waiting = liveWaveformBars({}, {60, 56}, 0.25, false);
    // 60 px at 6 px a step give 10 bars, although there is no sample to draw.
    ASSERT_EQ(waiting.size(), 10);
    EXPECT_DOUBLE_EQ(waiting[0].alpha, 0.22);
    EXPECT_GE(waiting[0].rect.height(), 4);
    EXPECT_LE(waiting[0].rect.height(), 9);
    EXPECT_TRUE(liveWaveformBars(review, {5, 56}, 0, false).isEmpty()) << "narrower than one step";
}

TEST(VoiceDurationText, ShowsMinutesAndSecondsWithoutHours)
{
    // The fourth value is 1 h 1 min 1.5 s: the hour is dropped, not added to the minutes, and the
    // half second is cut, leaving 01:01. A negative duration reads as zero.
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00"}, {299'000, "04:59"}, {300'000, "05:00"}, {3'600'000 + 61'500, "01:01"}, {-5, "00:00"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(voiceDurationText(ms), QString::fromLatin1(text)) << ms;
}

TEST(VoicePlayerManager, AnotherMessageTakesThePlayerFromTheOneThatHeldItEvenWhenPaused)
{
    VoicePlayerManager manager;
    QStringList stopped;
    manager.registerPlaying(QStringLiteral("$a"), [&] { stopped << QStringLiteral("$a"); });
    // Registering again replaces the callback, so the later check expects "$a again" and not "$a".
    manager.registerPlaying(QStringLiteral("$a"), [&] { stopped << QStringLiteral("$a again"); });
    EXPECT_TRUE(stopped.isEmpty()) << "the same message registering again stops nothing";
    // Paused: no longer playing, but still the player's owner.
    manager.unregisterPlaying(QStringLiteral("$a"));
    EXPECT_TRUE(manager.playingId().isEmpty());
    manager.registerPlaying(QStringLiteral("$b"), [&] { stopped << QStringLiteral("$b"); });
    // Ownership outlives playing: $a was unregistered and playingId() was empty, yet its callback
    // runs once when $b takes the player.
    EXPECT_EQ(stopped, QStringList{QStringLiteral("$a again")});
    EXPECT_EQ(manager.playingId(), QStringLiteral("$b"));
    manager.unregisterPlaying(QStringLiteral("$a"));
    EXPECT_EQ(manager.playingId(), QStringLiteral("$b")) << "a stale id changes nothing";
    // A message that goes away gives the player up without being called.
    manager.releaseOwner(QStringLiteral("$b"));
    manager.registerPlaying(QStringLiteral("$c"), [] {});
    // Still one entry, so $c did not call the callback of $b, which had released the player
    // before.
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_EQ(&manager.player(), &manager.player()) << "one player for every message";
}

class VoiceAudioFilesTest : public ::testing::Test {
protected:
    // The order of these members matters. The directory must exist before TMPDIR points to it, and
    // TMPDIR must be set before files_ is built. Destruction runs backwards, so files_ goes while
    // its folder is still there.
    QTemporaryDir temporary_;
    testing::EnvironmentScope tmp_{"TMPDIR", temporary_.path().toUtf8()};
    VoiceAudioFiles files_{QStringLiteral("voice_files_test")};
    QString folder() const { return QDir(temporary_.path()).filePath(QStringLiteral("voice_files_test")); }
};

TEST_F(VoiceAudioFilesTest, ConcurrentPlaysShareOneLoadIntoAPrivateFileNamedFromTheEventIdsHash)
{
    int loads = 0;
    auto gate = std::make_shared<testing::OnceGate>();
    QStringList seenWhileLoading;
    // This coroutine reaches its captures by reference, so the lambda, the counter and the gate
    // must live until both tasks have finished; both are awaited before the test ends.
    VoiceAudioFiles::Loader load = [&]() -> QCoro::Task<QByteArray> {
        ++loads;
        // Holds the load open until the gate is opened, so the second acquire arrives while the
        // first is still loading.
        co_await qCoro(gate.get(), &testing::OnceGate::opened);
        co_return QByteArray("OggS voice bytes");
    };
    // A peer's event id and file name never make the path.
    const QString eventId = QStringLiteral("$../../etc/passwd:hs");
    QCoro::Task<QString> first = files_.acquire(eventId, QStringLiteral("ogg"), load);
    QCoro::Task<QString> second = files_.acquire(eventId, QStringLiteral("ogg"), load);
    // Taken before the gate opens; later the finished file would be in the list.
    seenWhileLoading = QDir(folder()).entryList(QDir::Files);
    gate->open();
    const QString path = awaitTask(std::move(first));
    EXPECT_EQ(awaitTask(std::move(second)), path);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(seenWhileLoading.isEmpty()) << "nothing is there before the bytes are";
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(eventId.toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(QFileInfo(path).fileName(), hash + QStringLiteral(".ogg"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), folder());
    // 0x0077 covers the group and other bits of Qt's permission flags, so the folder must grant
    // nothing to anyone but its owner.
    EXPECT_EQ(QFileInfo(folder()).permissions() & 0x0077, QFileDevice::Permissions());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("OggS voice bytes"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{hash + QStringLiteral(".ogg")}) << "no partial copy";

    // Two acquires need two releases: the first leaves one holder and the file stays, the second
    // leaves none and the file goes.
    files_.release(eventId);
    EXPECT_TRUE(QFileInfo::exists(path)) << "the other player still holds it";
    files_.release(eventId);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(VoiceAudioFilesTest, NoBytesIsReportedAndEverythingWrittenGoesAtExit)
{
    VoiceAudioFiles::Loader nothing = []() -> QCoro::Task<QByteArray> { co_return QByteArray(); };
    // An empty result counts as no audio, and the exception travels through the task to whoever
    // awaits it.
    EXPECT_THROW(awaitTask(files_.acquire(QStringLiteral("$empty"), QStringLiteral("ogg"), nothing)),
                 VoiceAudioMissing);
    VoiceAudioFiles::Loader bytes = []() -> QCoro::Task<QByteArray> { co_return QByteArray("m4a"); };
    const QString path = awaitTask(files_.acquire(QStringLiteral("$kept"), QStringLiteral("m4a"), bytes));
    ASSERT_TRUE(QFileInfo::exists(path));
    // $kept was never released, so this shows that removeAll() also deletes files that are still
    // held.
    files_.removeAll();
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
} // namespace tessaly::features::chat
