// Reading aloud: the device engine, AI speech played into a null audio sink,
// and the fall back from one to the other.
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "core/ai/message_speech_service.h"
#include "platform/plugins/text_to_speech_plugin.h"

#include <QDir>
#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QTest>

namespace tessaly::testing {
namespace {

using core::AIProvider;
using core::MessageSpeechResult;
using core::MessageSpeechService;
using Outcome = plugins::TextToSpeechPlugin::Outcome;

// Records what it is asked; says whatever the test sets.
class FakeSpeechEngine : public plugins::TextToSpeechPlugin {
public:
    bool isAvailable() const override { return true; }
    // Keeps each question, so a test can count how often the service asks and not only what it
    // does with the reply.
    bool offersLocale(const QLocale& locale) override
    {
        asked.append(locale.name());
        return vietnamese;
    }
    Outcome speak(const QString& text, const QLocale& locale) override
    {
        // Text and locale share one string, such as "Xin chào@vi_VN", so a single list comparison
        // checks both as well as the order.
        spoken.append(text + u'@' + locale.name());
        return answer;
    }
    void stop() override { ++stops; }

    // Independent of the outcome below: with this false the service still speaks with vi_VN, and
    // its result follows what speak() returned.
    bool vietnamese = false;
    Outcome answer = Outcome::defaultVoice;
    QStringList asked;
    QStringList spoken;
    int stops = 0;
};

// Gives an empty array when the file can't be opened; the caller must check the size before using
// it.
QByteArray mp3Fixture()
{
    QFile file(QStringLiteral(SPEECH_FIXTURE_DIR "/speech.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system files are listed too, so a recording under a dot name would also count. A
// folder that doesn't exist gives an empty list.
QStringList leftRecordings()
{
    return QDir(MessageSpeechService::playbackFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

class MessageSpeechServiceTest : public AiStandInTest {
protected:
    core::AIConfig aiSpeech()
    {
        core::AIConfig config = provider(AIProvider::openai, QStringLiteral("/v1"));
        config.ttsEngine = QStringLiteral("ai_generative");
        return config;
    }

    // A temporary folder of this test's own: another run's recordings in the
    // shared one would count as left behind.
    QTemporaryDir temp;
    // Must stay below temp: members are built in order of declaration, and this one reads the
    // folder's path.
    EnvironmentScope tempFolder{"TMPDIR", temp.path().toUtf8()};
    FakeSpeechEngine engine;
};

TEST_F(MessageSpeechServiceTest, TheDeviceIsAskedForVietnameseOnceAndBlankTextsAreNotSpoken)
{
    MessageSpeechService speech(client, &engine);
    speech.stop();
    EXPECT_EQ(speech.audioPlayer(), nullptr) << "stopping before anything creates nothing";

    EXPECT_EQ(speech.speak(QStringLiteral("  Xin chào  ")), MessageSpeechResult::speakingDefaultVoice);
    EXPECT_EQ(speech.speak(QStringLiteral("Tạm biệt")), MessageSpeechResult::speakingDefaultVoice);
    // Two utterances, one question: the service remembers whether the engine offers Vietnamese.
    EXPECT_EQ(engine.asked, QStringList{QStringLiteral("vi_VN")});
    EXPECT_EQ(engine.spoken, (QStringList{QStringLiteral("Xin chào@vi_VN"), QStringLiteral("Tạm biệt@vi_VN")}));

    // Taken as a baseline, since how often an ordinary utterance stops the engine isn't fixed
    // here.
    const int stops = engine.stops;
    EXPECT_EQ(speech.speak(QStringLiteral("   ")), MessageSpeechResult::failed);
    EXPECT_EQ(awaitTask(speech.speakWithConfig(aiSpeech(), QStringLiteral(" \n "))), MessageSpeechResult::failed);
    EXPECT_EQ(engine.stops, stops) << "a blank text stops nothing";

    engine.answer = Outcome::failed;
    EXPECT_EQ(speech.speak(QStringLiteral("Xin chào")), MessageSpeechResult::failed);

    FakeSpeechEngine vietnamese;
    vietnamese.vietnamese = true;
    vietnamese.answer = Outcome::inLocale;
    // The same service now reports the new engine's outcome: inLocale becomes speakingVietnamese,
    // where defaultVoice gave speakingDefaultVoice.
    speech.setEngine(&vietnamese);
    EXPECT_EQ(speech.speak(QStringLiteral("Xin chào")), MessageSpeechResult::speakingVietnamese);
}

TEST_F(MessageSpeechServiceTest, TheDeviceVoiceSpeaksWhenAISpeechIsNotAskedForOrFails)
{
    MessageSpeechService speech(client, &engine);
    core::AIConfig system = aiSpeech();
    // Only this field differs from aiSpeech(), so it alone decides that no request is sent.
    system.ttsEngine = QStringLiteral("system");
    EXPECT_EQ(awaitTask(speech.speakWithConfig(system, QStringLiteral("Một"))), MessageSpeechResult::speakingDefaultVoice);
    EXPECT_TRUE(standIn().requests().isEmpty()) << "the system voice never contacts the AI";

    // Two failures that show before playback starts: an error status, and a successful reply of
    // only 100 bytes. Both calls therefore already return the device's result.
    standIn().answer({{{"status", 500}, {"body", "không có giọng"}}, {{"bytes", QByteArray(100, 'm').toBase64().toStdString()}}});
    EXPECT_EQ(awaitTask(speech.speakWithConfig(aiSpeech(), QStringLiteral("Hai"))), MessageSpeechResult::speakingDefaultVoice);
    EXPECT_EQ(awaitTask(speech.speakWithConfig(aiSpeech(), QStringLiteral("Ba"))), MessageSpeechResult::speakingDefaultVoice);
    // Shows that the AI was tried both times before the device took over.
    EXPECT_EQ(standIn().requests().size(), 2);
    EXPECT_EQ(engine.spoken, (QStringList{QStringLiteral("Một@vi_VN"), QStringLiteral("Hai@vi_VN"),
                                          QStringLiteral("Ba@vi_VN")}));
}

TEST_F(MessageSpeechServiceTest, AISpeechPlaysFromAPrivateFileThatIsGoneAfterwards)
{
    const QByteArray mp3 = mp3Fixture();
    // Stops here if the recording is missing or tiny, as the 100-byte reply of the test above is
    // not accepted as speech.
    ASSERT_GT(mp3.size(), 256);
    const std::string body = mp3.toBase64().toStdString();
    {
        // The inner block ends the service before the last check, which is about what its
        // destructor leaves behind.
        MessageSpeechService speech(client, &engine);
        standIn().answer({{{"bytes", body}, {"contentType", "audio/mpeg"}}});
        EXPECT_EQ(awaitTask(speech.speakWithConfig(aiSpeech(), QStringLiteral("Xin chào"))),
                  MessageSpeechResult::speakingVietnamese);
        ASSERT_NE(speech.audioPlayer(), nullptr);
        EXPECT_TRUE(engine.spoken.isEmpty());
        EXPECT_GE(engine.stops, 1) << "AI speech first stops the device";
        const QFileInfo folder(MessageSpeechService::playbackFolder());
        // Masks out the owner's bits: a folder with mode 0700 leaves nothing, while 0750 would
        // leave the group's read and execute bits and fail.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                | QFileDevice::ExeOther;
        EXPECT_EQ(folder.permissions() & others, QFileDevice::Permissions()) << "readable by this user only";
        // The call above completes once playback has begun, not when it ends, so the recording is
        // still in the folder.
        const QStringList playing = leftRecordings();
        ASSERT_EQ(playing.size(), 1);
        EXPECT_NE(playing[0], QStringLiteral("tts.mp3"));

        // Played to its end, the recording goes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return speech.audioPlayer()->mediaStatus() == QMediaPlayer::EndOfMedia; },
                                    kAwaitCeilingMs))
            << speech.audioPlayer()->errorString().toStdString();
        // Checked without waiting any longer: the file must be gone by the time the end of the
        // media can be seen.
        EXPECT_TRUE(leftRecordings().isEmpty());
        EXPECT_TRUE(engine.spoken.isEmpty()) << "the AI voice played without falling back";

        // The next utterance takes the place of one still playing.
        standIn().answer({{{"bytes", body}}, {{"bytes", body}}});
        // The result is ignored here; what counts is which file each utterance leaves in the
        // folder.
        awaitTask(speech.speakWithConfig(aiSpeech(), QStringLiteral("Một")));
        const QStringList first = leftRecordings();
        awaitTask(speech.speakWithConfig(aiSpeech(), QStringLiteral("Hai")));
        const QStringList second = leftRecordings();
        // One file, not two: starting the second utterance removed the first one's recording. The
        // differing names below show that the file wasn't simply overwritten.
        ASSERT_EQ(second.size(), 1);
        EXPECT_NE(first, second);
    }
    // The second recording was not waited for, so this covers a service that ends in the middle of
    // playback.
    EXPECT_TRUE(leftRecordings().isEmpty()) << "nothing is left when the service ends";
}

TEST_F(MessageSpeechServiceTest, SpeechThePlayerCannotPlayFallsBackToTheDeviceVoice)
{
    MessageSpeechService speech(client, &engine);
    // Long enough to be accepted and labelled as MP3, but only a repeated letter, so the failure
    // comes from the player and not from the request.
    standIn().answer({{{"bytes", QByteArray(4096, 'm').toBase64().toStdString()}, {"contentType", "audio/mpeg"}}});
    // The result isn't checked, because the player may report its error only after this call has
    // completed.
    awaitTask(speech.speakWithConfig(aiSpeech(), QStringLiteral("Xin chào")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !engine.spoken.isEmpty(); }, kAwaitCeilingMs));
    // Comparing the whole list also shows that the fallback speaks the text just once.
    EXPECT_EQ(engine.spoken, QStringList{QStringLiteral("Xin chào@vi_VN")});
    EXPECT_TRUE(leftRecordings().isEmpty());
}

} // namespace
} // namespace tessaly::testing
