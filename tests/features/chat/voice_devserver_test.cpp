#include "app/app_root.h"
#include "core/rooms/media/voice/voice_message_service.h"
#include "core/ai/direct_ai_client.h"
#include "core/utils/debug_console.h"
#include "features/chat/media_ai/core_direct_ai_client.h"
#include "features/chat/media_ai/media_ai_consent.h"
#include "features/chat/voice/voice_player_manager.h"
#include "features/chat/voice/voice_recorder_controller.h"
#include "features/chat/voice/voice_waveform_player_controller.h"
#include "platform/state/provider_container.h"
#include "tests/core/ai/ai_provider_stand_in.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/fake_ai_client.h"
#include "tests/features/chat/fake_voice_recorder.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/support/environment_scope.h"
#include "tests/support/next_signal.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QQmlComponent>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using core::Json;
using tessaly::testing::awaitTask;
using tessaly::testing::nioPeerSucceeded;

// Two seconds of a tone, Ogg Vorbis, mono at 16 kHz (made with
// gst-launch-1.0 audiotestsrc ! vorbisenc ! oggmux).
QByteArray fixtureClip()
{
    // The directory macro must be a string literal, since it is joined with the file name at
    // compile time. A file that cannot be opened gives empty bytes, which SetUp turns into a
    // failure.
    QFile file(QStringLiteral(VOICE_FIXTURE_DIR "/voice.ogg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowercase hex, the form used both in the names of the playback files and in the hash the peer
// prints after a download.
QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The host's properties feed both players through bindings, so one set of initial values fills the
// scene. The snack bar host is the root, which lets a test read the shown message and action label
// straight from scene_. The empty objects keep the bubble bindings defined before values arrive.
const char* const kPlayers = R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Chat

SnackBarHost {
    id: host
    property string roomId
    property var first: ({})
    property var second: ({})
    property string firstId
    property string secondId
    Column {
        VoiceWaveformPlayer { objectName: "first"; roomId: host.roomId; eventId: host.firstId; bubble: host.first }
        VoiceWaveformPlayer { objectName: "second"; roomId: host.roomId; eventId: host.secondId; bubble: host.second; own: true }
    }
}
)";

// Voice messages over the devserver with a matrix-nio peer in the room; the
// recorder is a stand-in for the missing microphone, playback goes into a
// null audio sink.
class VoiceDevserverTest : public NioPeerDevserverTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the client and its rooms exist
        // for all the steps in between.
        NioPeerDevserverTest::SetUp();
        clip_ = fixtureClip();
        ASSERT_FALSE(clip_.isEmpty());
        stand_.microphone.recorded = clip_;
        app::AppRoot::setInstance(&root_);
    }
    void TearDown() override
    {
        // The views go first, so no controller of the scene is left when the shared player is
        // released below.
        delete scene_;
        VoicePlayerManager::instance().releasePlayer();
        // Consents live in a store shared by the whole process; one given in this test would
        // otherwise count in the next.
        MediaAiConsentStore::instance().clearSessionConsents();
        app::AppRoot::setInstance(nullptr);
        // This machine has no sound server: Qt Multimedia says so once per
        // audio output, and playback goes to the null sink. Anything else fails.
        QStringList warnings = view_.warnings();
        // Removes exact matches only: the same message with any extra text still fails the test.
        warnings.removeAll(QStringLiteral("PulseAudioService: pa_context_connect() failed"));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        NioPeerDevserverTest::TearDown();
    }

    // Creates a room, lets the peer join and waits until this client's own room list has it, since
    // createRoom() can return the id before the list knows the room. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    QString roomWithNio()
    {
        const Json body = {{"name", "Phòng thoại"}, {"invite", Json::array({nioUserId_.toStdString()})}};
        const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
        EXPECT_TRUE(nioPeerSucceeded(nio({"join", roomId})));
        EXPECT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(roomId).has_value(); }, tessaly::testing::kAwaitCeilingMs));
        return roomId;
    }
    // Sends the fixture clip with a stated length of 2000 ms and three bars, and returns the event
    // id. bubbleOf() repeats these values, so the two have to change together.
    QString sendClip(const QString& roomId)
    {
        return awaitTask(rooms().sendAudio(clip_, QStringLiteral("tone.ogg"), QStringLiteral("audio/ogg"), roomId,
                                           2000, true, QList<double>{0.2, 0.6, 1.0}));
    }
    // Takes just the media address from the event on the server; the other entries are fixed to
    // match sendClip(). The encrypted flag marks the bubble alone: the event that was sent is the
    // same either way.
    QVariantMap bubbleOf(const QString& roomId, const QString& eventId, bool encrypted = false)
    {
        const Json content =
            awaitTask(client().api()->event(roomId.toStdString(), eventId.toStdString())).at("content");
        return {{"mediaUrl", QString::fromStdString(content.value("url", ""))},
                {"mimeType", QStringLiteral("audio/ogg")},
                {"fileName", QStringLiteral("tone.ogg")},
                {"encrypted", encrypted},
                {"audioWaveform", QVariantList{0.2, 0.6, 1.0}},
                {"audioDurationMs", 2000}};
    }
    // The two players of the scene, shown.
    void showPlayers(const QString& roomId, const QString& firstId, const QVariantMap& first, const QString& secondId,
                     const QVariantMap& second)
    {
        ASSERT_TRUE(view_.showAndWaitExposed());
        QQmlComponent component(&view_.engine());
        component.setData(kPlayers, QUrl(QStringLiteral("qrc:/tests/VoicePlayersScene.qml")));
        QVariantMap initial{{"roomId", roomId}, {"firstId", firstId}, {"first", first},
                            {"secondId", secondId}, {"second", second}};
        // Initial properties are in place before the bindings are first evaluated, so the players
        // start with their ids and bubbles instead of passing through an empty state.
        scene_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties(initial));
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        scene_->setParentItem(view_.window().contentItem());
        // The scene's QML states no size of its own, so it is fitted to the window here.
        scene_->setSize(view_.window().size());
    }
    // Gives null when the view or its controller is missing; the tests assert the pointer before
    // using it.
    VoiceWaveformPlayerController* player(const char* name)
    {
        QQuickItem* item = view_.findItem(QString::fromLatin1(name));
        return item ? item->property("controller").value<VoiceWaveformPlayerController*>() : nullptr;
    }
    void click(QQuickItem* root, const char* name)
    {
        // Both players contain items with the same names, so the search has to start at one
        // player's view.
        QQuickItem* target = view_.findItem(QString::fromLatin1(name), root);
        ASSERT_NE(target, nullptr) << name;
        testing::clickQuickItem(view_.window(), target);
    }
    static QString voiceFolder()
    {
        // The temporary location follows TMPDIR, which tmpdir_ points into temporaryRoot_, so a
        // listing of this folder shows the files of this test alone.
        return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
            .filePath(QStringLiteral("veska_voice_cache"));
    }

    // The playback files of this test alone: tests run side by side.
    QTemporaryDir temporaryRoot_;
    // Declared after temporaryRoot_ because it reads its path, and for the same reason it ends
    // before that directory is removed.
    testing::EnvironmentScope tmpdir_{"TMPDIR", temporaryRoot_.path().toUtf8()};
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::StandInVoiceService stand_;
    testing::QmlTestWindow view_{QSize(480, 400)};
    QQuickItem* scene_ = nullptr;
    QByteArray clip_;
};

TEST_F(VoiceDevserverTest, NioReceivesTheRecordingAsAVoiceMessageWithItsMetadata)
{
    const QString roomId = roomWithNio();
    VoiceRecorderController recorder;
    recorder.setRoomId(roomId);
    recorder.beginRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.isRecording(); }, tessaly::testing::kAwaitCeilingMs));
    // Three levels are far fewer than the 64 bars expected below, so the sender has to stretch
    // them to the fixed count.
    for (const double level : {-40.0, -20.0, -2.0})
        stand_.microphone.level(level);
    // The length comes from this clock and not from the clip: the clip lasts two seconds, but the
    // message must say 2400 ms.
    stand_.clock->advance(2400ms);
    recorder.sendNow();
    // The wait begins after sendNow() has returned, so it relies on the signal coming from a later
    // turn of the event loop.
    const std::optional<QString> eventId =
        awaitTask(testing::nextValue<QString>(&recorder, &VoiceRecorderController::sent));
    ASSERT_TRUE(eventId);

    // Starts as JSON null, which stands for "not found yet" in the loop below.
    Json received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const tessaly::testing::ProcessResult dumped = nio({"dump", roomId});
            // A failed dump counts as "not yet": the next round asks the peer again until the
            // ceiling is reached.
            if (!nioPeerSucceeded(dumped))
                return false;
            for (const Json& event : Json::parse(dumped.standardOutput.toStdString()))
                if (event.value("event_id", "") == eventId->toStdString())
                    received = event["content"];
            return !received.is_null();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(received.value("msgtype", ""), "m.audio");
    const std::string body = received.value("body", "");
    // Searching backwards from index 0 can match at the very start only, so this is a prefix
    // check.
    EXPECT_EQ(body.rfind("voice_", 0), 0u) << body;
    // The clip is Ogg, yet name and type say MP4: both labels are set without looking at the
    // bytes.
    EXPECT_TRUE(body.ends_with(".m4a")) << body;
    EXPECT_EQ(received["info"].value("mimetype", ""), "audio/mp4");
    EXPECT_EQ(received["info"].value("size", 0), clip_.size());
    EXPECT_TRUE(received.contains("org.matrix.msc3245.voice"));
    const Json audio = received["org.matrix.msc1767.audio"];
    EXPECT_EQ(audio.value("duration", 0), 2400);
    ASSERT_EQ(audio["waveform"].size(), 64u);
    // On the wire the bars are whole numbers from 0 to 1024, while the bubbles in these tests
    // carry fractions such as 0.2.
    for (const Json& bar : audio["waveform"])
        EXPECT_TRUE(bar.is_number_integer() && bar.get<int>() >= 0 && bar.get<int>() <= 1024) << bar.dump();
    EXPECT_EQ(received["org.matrix.msc1767.file"].value("name", ""), body);
    // 2400 ms is cut to two whole seconds, hence 00:02.
    EXPECT_EQ(received["org.matrix.msc1767.text"], "Voice message (00:02)");

    // The bytes nio downloads are the recording's.
    const tessaly::testing::ProcessResult fetched =
        nio({"download", QString::fromStdString(received.value("url", ""))});
    ASSERT_TRUE(nioPeerSucceeded(fetched));
    // The peer prints the hash of what it downloaded, not the bytes; trimming drops the line end.
    EXPECT_EQ(fetched.standardOutput.trimmed(), sha256(clip_));
}

TEST_F(VoiceDevserverTest, TheClipPlaysToItsEndAndASecondMessageTakesOverTheOnePlayer)
{
    const QString roomId = roomWithNio();
    const QString firstId = sendClip(roomId);
    const QString secondId = sendClip(roomId);
    showPlayers(roomId, firstId, bubbleOf(roomId, firstId), secondId, bubbleOf(roomId, secondId));
    VoiceWaveformPlayerController* first = player("first");
    VoiceWaveformPlayerController* second = player("second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->samples(), (QList<qreal>{0.2, 0.6, 1.0}));
    // 2000 ms from the bubble reads 00:02 before anything has been loaded.
    EXPECT_EQ(first->timeText(), QStringLiteral("00:02"));

    // To the end: from a private file named from the event id's hash. A
    // second tap while it loads joins that load instead of pausing it.
    click(view_.findItem(QStringLiteral("first")), "voicePlayButton");
    // Checked without a wait: the loading state has to be set by the time the click returns, or
    // the second click would not meet a load in progress.
    EXPECT_TRUE(first->loading());
    click(view_.findItem(QStringLiteral("first")), "voicePlayButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->playing(); }, tessaly::testing::kAwaitCeilingMs)) << first->errorText().toStdString();
    // The name is 64 hex digits plus the extension, so no character of the event id itself reaches
    // the path.
    const QString firstFile = QDir(voiceFolder()).filePath(sha256(firstId.toUtf8()) + QStringLiteral(".ogg"));
    EXPECT_TRUE(QFileInfo::exists(firstFile));
    QFile played(firstFile);
    ASSERT_TRUE(played.open(QIODevice::ReadOnly));
    EXPECT_EQ(played.readAll(), clip_);
    // Nothing is clicked here; playback has to stop by itself when the two seconds are over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->playing(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(first->hasError()) << first->errorText().toStdString();
    EXPECT_EQ(first->timeText(), QStringLiteral("00:02")) << "back at the start";
    EXPECT_DOUBLE_EQ(first->progress(), 0);
    // The end of a clip also clears the manager's current id, so no message counts as playing.
    EXPECT_TRUE(VoicePlayerManager::instance().playingId().isEmpty());

    // Again, then the second message: it takes the same player, the first
    // keeps where it was and resumes from there.
    QMediaPlayer* shared = &VoicePlayerManager::instance().player();
    click(view_.findItem(QStringLiteral("first")), "voicePlayButton");
    // A tenth of the 2000 ms clip is 200 ms, so the first message has a position worth keeping
    // when the second interrupts it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->playing() && first->progress() > 0.1; }, tessaly::testing::kAwaitCeilingMs));
    click(view_.findItem(QStringLiteral("second")), "voicePlayButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->playing(); }, tessaly::testing::kAwaitCeilingMs)) << second->errorText().toStdString();
    EXPECT_FALSE(first->playing());
    const qreal kept = first->progress();
    // Lower than the 0.1 waited for above, which leaves slack, yet a position reset to 0 still
    // fails.
    EXPECT_GT(kept, 0.05);
    // The same address means the second message took over the existing player and no new one was
    // made.
    EXPECT_EQ(&VoicePlayerManager::instance().player(), shared);
    EXPECT_EQ(shared->source(),
              QUrl::fromLocalFile(QDir(voiceFolder()).filePath(sha256(secondId.toUtf8()) + QStringLiteral(".ogg"))));
    EXPECT_EQ(VoicePlayerManager::instance().playingId(), secondId);
    click(view_.findItem(QStringLiteral("first")), "voicePlayButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->playing(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(second->playing());
    // The margin of 0.01 is 20 ms of this clip; a restart would begin near 0, well under the kept
    // position.
    EXPECT_GE(first->progress(), kept - 0.01) << "resumed, not restarted";

    // The files go with their views.
    delete std::exchange(scene_, nullptr);
    // No wait here: the files must be gone as soon as the views' destructors have run. The first
    // file is checked by name, then the whole folder for the second.
    EXPECT_FALSE(QFileInfo::exists(firstFile));
    EXPECT_TRUE(QDir(voiceFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(shared->source().isEmpty()) << "the player let go of the file";
}

TEST_F(VoiceDevserverTest, AMessageWithoutAudioShowsItsErrorAndARetry)
{
    const QString roomId = roomWithNio();
    const QString playable = sendClip(roomId);
    // An encrypted message whose file cannot be had: its address would only give ciphertext.
    const QVariantMap missing{{"mediaUrl", QStringLiteral("mxc://localhost/none")}, {"encrypted", true},
                              {"mimeType", QStringLiteral("audio/ogg")}};
    // The test drives the first player; the second gets a playable message so that both views have
    // something valid to show.
    showPlayers(roomId, QStringLiteral("$missing:localhost"), missing, playable, bubbleOf(roomId, playable));
    VoiceWaveformPlayerController* broken = player("first");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->samples().size(), 42) << "a placeholder waveform without one of its own";
    click(view_.findItem(QStringLiteral("first")), "voicePlayButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return broken->hasError(); }, tessaly::testing::kAwaitCeilingMs));
    const QString text = QStringLiteral("Tệp âm thanh bị lỗi hoặc không có dữ liệu để phát.");
    EXPECT_EQ(broken->errorText(), text);
    EXPECT_FALSE(broken->playing());
    // The same text appears twice: in the snack bar, read here from the host, and inside the
    // bubble, checked below.
    EXPECT_EQ(scene_->property("message").toString(), text);
    EXPECT_EQ(scene_->property("actionLabel").toString(), QStringLiteral("Thử lại"));
    EXPECT_TRUE(view_.findItem(QStringLiteral("voiceErrorText"), view_.findItem(QStringLiteral("first")))->isVisible());
    EXPECT_TRUE(QDir(voiceFolder()).entryList(QDir::Files).isEmpty()) << "nothing was written";
}

TEST_F(VoiceDevserverTest, ATranscriptLeavesTheDeviceOnlyWithTheRoomsConsent)
{
    testing::FakeAiClient ai;
    ai.transcript = QStringLiteral("Xin chào cả nhóm");
    const QString roomId = roomWithNio();
    const QString encryptedId = sendClip(roomId);
    const QString plainId = sendClip(roomId);
    // The first bubble says its room is encrypted; the second does not.
    showPlayers(roomId, encryptedId, bubbleOf(roomId, encryptedId, true), plainId, bubbleOf(roomId, plainId));
    VoiceWaveformPlayerController* guarded = player("first");
    VoiceWaveformPlayerController* plain = player("second");
    ASSERT_TRUE(guarded && plain);
    QQuickItem* firstView = view_.findItem(QStringLiteral("first"));

    // Answers the consent question in place of a user. The modal opens some time after the click,
    // so its opened state is awaited first. The choice travels as a QVariant because that is how
    // an untyped parameter of a QML function is called from C++.
    const auto answer = [&](int choice) {
        QObject* modal = scene_->findChild<QObject*>(QStringLiteral("mediaAiConsentModal"));
        ASSERT_NE(modal, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return modal->property("opened").toBool(); }, tessaly::testing::kAwaitCeilingMs));
        QMetaObject::invokeMethod(modal, "choose", Q_ARG(QVariant, choice));
    };

    // Refused: nothing is sent, nothing is shown.
    click(firstView, "voiceTranscribeButton");
    answer(int(MediaAiConsentChoice::cancel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !guarded->transcribing(); }, tessaly::testing::kAwaitCeilingMs));
    // No request reached the client, and the label still offers the transcription, so the user can
    // ask again.
    EXPECT_TRUE(ai.transcriptions.empty());
    EXPECT_TRUE(guarded->transcript().isEmpty());
    EXPECT_EQ(guarded->transcribeLabel(), QStringLiteral("Chuyển thành chữ"));

    // Given once: only the configured provider hears the decrypted clip.
    click(firstView, "voiceTranscribeButton");
    answer(int(MediaAiConsentChoice::oneTime));
    ASSERT_TRUE(QTest::qWaitFor([&] { return guarded->transcript() == QStringLiteral("Xin chào cả nhóm"); }, tessaly::testing::kAwaitCeilingMs));
    // The count runs over the whole test, so one entry also confirms that the refused attempt sent
    // nothing.
    ASSERT_EQ(ai.transcriptions.size(), 1u);
    EXPECT_EQ(ai.transcriptions[0].bytes, clip_);
    EXPECT_EQ(ai.transcriptions[0].mimeType, QStringLiteral("audio/ogg"));
    // An encrypted room's clip is kept to the configured provider; the clear room at the end of
    // this test may use the backups.
    EXPECT_EQ(ai.transcriptions[0].chain, AiCandidateChain::configuredOnly);
    // With a transcript on show, the same button now offers to hide it.
    EXPECT_EQ(guarded->transcribeLabel(), QStringLiteral("Ẩn văn bản"));
    EXPECT_TRUE(view_.findItem(QStringLiteral("voiceTranscriptBox"), firstView)->isVisible());

    // An unencrypted room asks nothing; an empty answer says so.
    ai.transcript.reset();
    // Called directly and with no answer() after it: if a consent question came up, nobody would
    // reply and the wait below would time out.
    plain->transcribe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plain->transcript().isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(plain->transcript(), VoiceWaveformPlayerController::kNothingHeardText);
    ASSERT_EQ(ai.transcriptions.size(), 2u);
    EXPECT_EQ(ai.transcriptions[1].chain, AiCandidateChain::withBackups);
}

// The transcript through the app's AI client: the configured provider turns the
// key down; a clear room's clip then reaches the gateway, an encrypted room's
// nobody else.
TEST_F(VoiceDevserverTest, TheStandInProvidersTranscriptOrFailureIsShown)
{
    testing::AiProviderStandIn standIn;
    ASSERT_TRUE(standIn.started());
    const testing::EnvironmentScope gatewayUrl{"TESSALY_AI_GATEWAY_URL", standIn.url(QStringLiteral("/gw/v1")).toUtf8()};
    const testing::EnvironmentScope gatewayKey{"TESSALY_AI_GATEWAY_KEY", "gw-test-key"};
    core::AIConfig config;
    config.provider = core::AIProvider::openai;
    config.apiKey = QStringLiteral("sk-o");
    config.baseUrl = standIn.url(QStringLiteral("/openai/v1"));
    config.audioModel = QStringLiteral("gpt-4o-audio-preview");
    // The variable shares its name with the namespace. Lookup in front of :: passes over
    // variables, so core::AIConfig further down still names the type.
    core::DirectAIClient core{std::make_shared<core::NetworkAiHttpClient>()};
    core.requestTimeout = tessaly::testing::kAwaitCeiling;
    // The lambda holds config by reference and the client uses core, so both are declared earlier
    // and outlive the client.
    CoreDirectAIClient client{core, [&config]() -> QCoro::Task<core::AIConfig> { co_return core::AIConfig(config); }};
    DirectAIClient::setInstance(&client);
    // Declared after client, so it runs first on leaving the test, early returns from ASSERT
    // included, and no pointer to a destroyed client stays registered.
    const auto unregister = qScopeGuard([] { DirectAIClient::setInstance(nullptr); });
    const QString roomId = roomWithNio();

    // One case: the room's kind, the text the user ends up seeing and the request paths expected
    // in that order.
    struct Row {
        bool encrypted;
        QString transcript;
        QStringList paths;
    };
    const QString configured = QStringLiteral("/openai/v1/chat/completions");
    // Both rows meet a 401 at the configured provider. The clear room moves on to the gateway and
    // gets the second answer; the encrypted room stops after one request and shows the
    // nothing-heard text.
    const Row rows[] = {
        {false, QStringLiteral("Xin chào cả nhóm"), {configured, QStringLiteral("/gw/v1/chat/completions")}},
        {true, VoiceWaveformPlayerController::kNothingHeardText, {configured}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.encrypted);
        standIn.reset();
        // Answers are given in order: first the rejected key, then a transcript that the encrypted
        // row leaves unused.
        standIn.answer({{{"status", 401}, {"json", {{"error", {{"message", "Khóa OpenAI không hợp lệ"}}}}}},
                        {{"text", "Xin chào cả nhóm"}}});
        // There is no scene and so no modal to ask with, which is why the consent is recorded
        // beforehand.
        if (row.encrypted)
            MediaAiConsentStore::instance().recordConsent(MediaAiConsentChoice::oneTime, roomId);
        // A new capture for each row keeps the error line of one row out of the check of the
        // other.
        const core::DebugConsoleCapture console;
        VoiceWaveformPlayerController player;
        player.setProperty("roomId", roomId);
        // Each row sends its own message, so nothing stored under an earlier event id can stand in
        // for this one.
        player.setProperty("eventId", sendClip(roomId));
        player.setProperty("mimeType", QStringLiteral("audio/ogg"));
        player.setProperty("encrypted", row.encrypted);

        player.transcribe();
        // Works for both outcomes, because a failure also leaves a text, the nothing-heard one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !player.transcript().isEmpty(); }, tessaly::testing::kAwaitCeilingMs));

        EXPECT_EQ(player.transcript().toStdString(), row.transcript.toStdString());
        EXPECT_FALSE(player.transcribing());
        // The provider's error is logged just when no backup made up for it: in the clear room the
        // gateway's answer counts as success.
        EXPECT_EQ(console.contains(QStringLiteral("transcribeAudio error: Khóa OpenAI không hợp lệ")), row.encrypted);
        QStringList paths;
        for (const testing::StandInRequest& request : standIn.requests())
            paths << request.path;
        // Joined into one string, the paths are compared by order and number at once, and a
        // mismatch prints in readable form.
        EXPECT_EQ(paths.join(u' ').toStdString(), row.paths.join(u' ').toStdString());
    }
}

} // namespace
} // namespace tessaly::features::chat
