/*
 * Drives a real QML video card with clicks in an exposed window and checks the player it creates,
 * the temporary copy it plays from and the error it shows. A view test registers media under an
 * event id first, then calls show(), which builds the scene and fills card_ and playback_; the
 * other helpers work on those pointers. Copies land in the fixture's own temporary directory, so
 * they can be counted on disk. The size label's formatting is checked apart from any window.
 */
#include "app/app_root.h"
#include "core/media/playback_files.h"
#include "core/utils/debug_console.h"
#include "features/chat/bubbles/bubble_content.h"
#include "features/chat/media_viewer/video_playback.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/media_viewer_test_support.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QDir>
#include <QMediaPlayer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using State = VideoPlayback::State;

// One video card inside a snack bar host; any QML warning fails the test.
class VideoBubbleViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The variable holds for the whole process, so it is set before a film is prepared;
        // playbackFolder() looks for the copies under this path.
        qputenv("TMPDIR", temp_.path().toUtf8());
        app::AppRoot::setInstance(&root_);
        // A fatal failure in SetUp keeps the test body from running, so clicks are not sent to a
        // window that did not appear.
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // Deleted before the warnings are read, so warnings raised during destruction count too.
        // Null is fine here: it covers a failed show() and a test that deleted the scene itself.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        core::PlaybackFiles::removeAll();
    }

    void show(const QString& eventId, const QString& fileName, const QString& sizeText, const QString& mediaUrl)
    {
        QQmlComponent component(&view_.engine());
        component.setData(R"(import QtQuick
import Tessaly.Widgets
import Tessaly.Chat
SnackBarHost {
    width: 400; height: 300
    property alias card: card
    VideoBubble { id: card; roomId: "!room:example.org" }
})", QUrl(QStringLiteral("qrc:/tests/VideoBubbleScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // This sets the visual parent only. Ownership stays with the fixture, so scene_ still has
        // to be deleted by hand.
        scene_->setParentItem(view_.window().contentItem());
        card_ = scene_->property("card").value<QQuickItem*>();
        // The card is already created when these values arrive, so its bindings have to follow
        // later changes and not just initial values.
        card_->setProperty("eventId", eventId);
        card_->setProperty("fileName", fileName);
        card_->setProperty("sizeText", sizeText);
        card_->setProperty("mediaUrl", mediaUrl);
        playback_ = card_->findChild<VideoPlayback*>(QStringLiteral("videoPlayback"));
        ASSERT_NE(playback_, nullptr);
    }

    QQuickItem* item(const QString& name) const { return testing::findItem(card_, name); }
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        // Makes a hidden button fail here under its own name instead of as a timeout in a later
        // wait.
        ASSERT_TRUE(target->isVisible()) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
    }
    void waitFor(State state)
    {
        ASSERT_TRUE(testing::waitUntil(playback_, SIGNAL(stateChanged()), [&] { return playback_->state() == state; }));
    }
    QString playbackFolder() const { return QDir(temp_.path()).filePath(core::PlaybackFiles::kFolderName); }
    // A folder that does not exist also gives an empty list, so "no copies" needs no separate
    // check for the folder.
    QStringList playbackCopies() const { return QDir(playbackFolder()).entryList(QDir::Files); }

    // Declaration order matters: root_ is built from providers_, and view_ is destroyed before
    // both of them.
    QTemporaryDir temp_;
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(500, 400)};
    QQuickItem* scene_ = nullptr;
    QQuickItem* card_ = nullptr;
    VideoPlayback* playback_ = nullptr;
};

TEST_F(VideoBubbleViewTest, APlayedFilmKeepsOnePlayerAndItsCopyGoesWithTheCard)
{
    // $film is registered before the card exists, so the bytes are there when play is clicked.
    testing::roomServiceWithMedia(QStringLiteral("$film"), testing::fixtureFilm());
    show(QStringLiteral("$film"), QStringLiteral("../../clip.webm"), QStringLiteral("5.0 MB"),
         QStringLiteral("mxc://example.org/film"));
    EXPECT_EQ(item(QStringLiteral("videoFileName"))->property("text").toString(), QStringLiteral("../../clip.webm"));
    EXPECT_TRUE(item(QStringLiteral("videoSize"))->isVisible());

    click(QStringLiteral("videoPlayButton"));
    waitFor(State::Ready);
    const QList<QMediaPlayer*> players = playback_->findChildren<QMediaPlayer*>();
    ASSERT_EQ(players.size(), 1);
    EXPECT_TRUE(item(QStringLiteral("videoOutput"))->isVisible());
    const QStringList copies = playbackCopies();
    ASSERT_EQ(copies.size(), 1);
    // The card shows the sender's name unchanged, but the copy is named from its last part:
    // "../../clip.webm" counts as "clip.webm", so the sender's folders do not reach the path.
    EXPECT_EQ(copies.first(), core::PlaybackFiles::fileNameFor(testing::fixtureFilm(), QStringLiteral("clip.webm")));

    // The film is one second long: it ends, and the play button is back.
    ASSERT_TRUE(testing::waitUntil(players.first(), SIGNAL(mediaStatusChanged(QMediaPlayer::MediaStatus)),
                                   [&] { return players.first()->mediaStatus() == QMediaPlayer::EndOfMedia; }));
    click(QStringLiteral("videoPlayButton"));
    ASSERT_TRUE(testing::waitUntil(playback_, SIGNAL(playingChanged()), [this] { return playback_->playing(); }));
    EXPECT_EQ(playback_->findChildren<QMediaPlayer*>(), players) << "playing again reuses the player";
    EXPECT_EQ(playbackCopies(), copies);

    delete scene_;
    // Keeps TearDown from deleting the scene a second time.
    scene_ = nullptr;
    EXPECT_TRUE(playbackCopies().isEmpty()) << "the copy goes with its card";
}

TEST_F(VideoBubbleViewTest, APeersWebAddressIsNeverFetchedAndPlayingAgainRetries)
{
    // Media exists for another event only, so $web has no bytes of its own and the https address
    // is all the card has to go on.
    testing::roomServiceWithMedia(QStringLiteral("$other"), "unrelated");
    core::DebugConsoleCapture console;
    show(QStringLiteral("$web"), QString(), QString(), QStringLiteral("https://peer.example/film.mp4"));
    // An empty file name falls back to "Video", and an empty size text hides its label.
    EXPECT_EQ(item(QStringLiteral("videoFileName"))->property("text").toString(), QStringLiteral("Video"));
    EXPECT_FALSE(item(QStringLiteral("videoSize"))->isVisible());

    click(QStringLiteral("videoPlayButton"));
    waitFor(State::Failed);
    EXPECT_EQ(playback_->errorText(), QStringLiteral("Không có dữ liệu media URL."));
    EXPECT_TRUE(item(QStringLiteral("videoError"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("videoErrorDetails"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("videoSaveToWatch"))->isVisible());
    EXPECT_TRUE(console.contains(QStringLiteral("⚠️ Error initializing video player: Không có dữ liệu media URL.")));
    EXPECT_TRUE(playback_->findChildren<QMediaPlayer*>().isEmpty()) << "nothing was handed to a player";

    // Playing again loads anew, which hides the error until it fails again.
    QList<std::pair<State, bool>> seen;
    // Reading the error's visibility inside the handler records what the card shows at each
    // change; a check after the wait would miss the Loading step.
    QObject::connect(playback_, &VideoPlayback::stateChanged,
                     [&] { seen.append({playback_->state(), item(QStringLiteral("videoError"))->isVisible()}); });
    // The state is still Failed from the first attempt, so the wait below cannot prove by itself
    // that a retry ran. The recorded pairs do.
    click(QStringLiteral("videoPlayButton"));
    waitFor(State::Failed);
    EXPECT_EQ(seen, (QList<std::pair<State, bool>>{{State::Loading, false}, {State::Failed, true}}));
}

TEST(VideoSizeTextTest, MebibytesWithOneDecimal)
{
    // One MB here is 1048576 bytes: 5242880 / 1048576 = 5.0 and 1572864 / 1048576 = 1.5.
    EXPECT_EQ(videoSizeText(5242880), QStringLiteral("5.0 MB"));
    EXPECT_EQ(videoSizeText(1572864), QStringLiteral("1.5 MB"));
    // An unknown size and a size of zero both give the empty text, which hides the label on the
    // card.
    EXPECT_EQ(videoSizeText(std::nullopt), QString());
    EXPECT_EQ(videoSizeText(0), QString());
}

} // namespace
} // namespace tessaly::features::chat
