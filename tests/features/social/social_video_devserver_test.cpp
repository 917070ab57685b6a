/*
 * Plays films offscreen in the feed's player and in the post viewer against a devserver, and
 * checks which addresses are fetched and which are refused. The client's HTTP transport is wrapped
 * in a gate that logs media downloads and can hold back one of them, so a test can count fetches
 * or make an answer arrive late. TMPDIR points to a folder of the fixture, where the playback
 * copies can be listed and compared with the film. The wrapping needs the client that the base
 * set-up makes, and the leftover copies are removed after the base tear-down.
 */
#include "core/social/feed/feed_notifier.h"
#include "core/providers/theme_provider.h"
#include "core/media/playback_files.h"
#include "core/utils/debug_console.h"
#include "features/social/widgets/social_video_playback.h"
#include "platform/http/http_transport.h"
#include "tests/core/social/feed/action_feed_backend.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/environment_scope.h"
#include "tests/support/png_bytes.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using State = SocialVideoPlayback::State;

// An empty result means that the film could not be read, so a test that compares bytes has to rule
// that out first.
QByteArray fixtureFilm()
{
    QFile file(QStringLiteral(TESSALY_VIDEO_FIXTURE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Passes every request on, recording the media downloads and holding those
// of one media id until released.
class MediaFetchGate : public platform::http::HttpTransport {
public:
    explicit MediaFetchGate(std::shared_ptr<platform::http::HttpTransport> inner) : inner_(std::move(inner)) {}

    // While this is empty nothing is held. It is compared with the whole last segment of the path,
    // so the id abc does not hold a download that ends in /xabc.
    QString holdMediaId;
    QStringList downloads;
    int answeredHeld = 0;

    // Logs first, then waits, then forwards: a held download already stands in downloads although
    // the server has not seen it yet.
    QCoro::Task<platform::http::HttpResponse> send(platform::http::HttpRequest request) override
    {
        const QString path = request.url.path();
        const bool media = path.contains(u"/media/download/"_s);
        if (media)
            downloads << path;
        const bool held = media && !holdMediaId.isEmpty() && path.endsWith(u'/' + holdMediaId);
        if (held) {
            // The list and this suspended coroutine share the gate. releaseNext takes it out of
            // the list before opening it, and the coroutine's own reference keeps it alive until
            // it has resumed.
            auto gate = std::make_shared<testing::OnceGate>();
            held_.append(gate);
            co_await qCoro(gate.get(), &testing::OnceGate::opened);
        }
        platform::http::HttpResponse response = co_await inner_->send(std::move(request));
        // Adds 1 for a held request and 0 for others, and only once the answer is in, so a test
        // can wait for the late answer itself and not just for its release.
        answeredHeld += held;
        co_return response;
    }
    void close() override { inner_->close(); }

    qsizetype heldCount() const { return held_.size(); }
    // Releases the oldest held download. At least one must be held, since takeFirst needs a list
    // that is not empty.
    void releaseNext() { held_.takeFirst()->open(); }

private:
    std::shared_ptr<platform::http::HttpTransport> inner_;
    QList<std::shared_ptr<testing::OnceGate>> held_;
};

// The feed's player signed in to the devserver, offscreen; any QML warning
// fails the test. The null sink is the only audio sink the player may choose.
class SocialVideoDevserverTest : public chat::QmlSceneFixtureOver<core::RoomServiceDevserverTest> {
protected:
    SocialVideoDevserverTest() : QmlSceneFixtureOver({480, 360}) {}

    void SetUp() override
    {
        QmlSceneFixtureOver::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so without
        // this check the code below would go on to use a client that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        gate_ = std::make_shared<MediaFetchGate>(client().httpClient());
        client().setHttpClient(gate_);
    }
    void TearDown() override
    {
        // At this point the members still exist, so TMPDIR still names the test's own folder when
        // the copies are removed.
        QmlSceneFixtureOver::TearDown();
        core::PlaybackFiles::removeAll();
    }

    QString upload(const QByteArray& bytes, const char* mime, const char* name)
    {
        return QString::fromStdString(testing::awaitTask(client().api()->uploadMedia(bytes, mime, name)));
    }
    // The address is pasted into the QML source as it is, so it must not contain a quote or a
    // backslash. Returns null when the widget cannot be found, which callers check before use.
    SocialVideoPlayback* showPlayer(const QString& url)
    {
        show(u"import Tessaly.Social\nSocialVideoPlayerWidget { objectName: \"film\"; anchors.fill: parent; "
             u"autoplay: true; url: \"%1\" }"_s.arg(url));
        QQuickItem* widget = item(u"film"_s);
        return widget ? widget->property("playback").value<SocialVideoPlayback*>() : nullptr;
    }
    // Waits for both conditions, because the player can be ready without playing, as a film
    // reached by a swipe in the viewer is.
    static bool awaitPlaying(SocialVideoPlayback* playback)
    {
        return testing::waitUntil(playback, &SocialVideoPlayback::playingChanged, [playback] {
            return playback->state() == State::Ready && playback->playing();
        });
    }
    // A folder that does not exist lists as empty, so no folder and no copies look the same to the
    // tests.
    QStringList playbackCopies() const
    {
        return QDir(QDir(temporaryRoot_.path()).filePath(core::PlaybackFiles::kFolderName)).entryList(QDir::Files);
    }
    QByteArray copyBytes(const QString& name) const
    {
        QFile file(QDir(QDir(temporaryRoot_.path()).filePath(core::PlaybackFiles::kFolderName)).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Must be declared before tmpdir_, whose initialiser reads its path. Destruction runs the
    // other way round, so the environment scope ends before the folder is deleted.
    QTemporaryDir temporaryRoot_;
    testing::EnvironmentScope tmpdir_{"TMPDIR", temporaryRoot_.path().toUtf8()};
    std::shared_ptr<MediaFetchGate> gate_;
};

TEST_F(SocialVideoDevserverTest, AHomeserverFilmPlaysFromAPlaybackCopyOfItsBytesThatGoesWithTheView)
{
    const QByteArray film = fixtureFilm();
    ASSERT_FALSE(film.isEmpty());
    const QString mxc = upload(film, "video/webm", "clip.webm");
    const QString downloadAddress = server_.url().toString(QUrl::StripTrailingSlash) +
                                    u"/_matrix/media/v3/download/"_s + mxc.mid(int(qstrlen("mxc://")));
    // The name after the # goes into the name of the playback copy; the plain download address
    // gives no hint.
    const struct {
        QString url;
        const char* nameHint;
    } cases[] = {{mxc + u"#video.webm"_s, "video.webm"}, {downloadAddress, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The gate logs across both cases, so each one compares with the count from before its own
        // player.
        const qsizetype fetched = gate_->downloads.size();
        SocialVideoPlayback* playback = showPlayer(c.url);
        ASSERT_NE(playback, nullptr);
        ASSERT_TRUE(awaitPlaying(playback));
        EXPECT_EQ(gate_->downloads.size(), fetched + 1) << "through the media API";
        const QString name = core::PlaybackFiles::fileNameFor(film, QString::fromLatin1(c.nameHint));
        ASSERT_EQ(playbackCopies(), QStringList{name});
        EXPECT_EQ(copyBytes(name), film);
        EXPECT_TRUE(shown(item(u"socialVideoTime"_s)));
        EXPECT_FALSE(item(u"socialVideoPlayOverlay"_s)->isVisible());
        shoot(u"social_video_playing"_s);
        delete scene_;
        scene_ = nullptr;
        // Checked right after the scene is deleted, with no waiting: the copy has to be gone by
        // the time the delete returns.
        EXPECT_TRUE(playbackCopies().isEmpty()) << "the copy goes with its last view";
    }
}

TEST_F(SocialVideoDevserverTest, ASetUpThatEndsAfterTheAddressChangedTouchesNothing)
{
    const QByteArray film = fixtureFilm();
    const QString picture = upload(testing::pngBytes({8, 8}, Qt::red), "image/png", "a.png");
    const QString clip = upload(film, "video/webm", "clip.webm");
    // The last segment of the mxc address is the media id. Only the picture is held, so the clip's
    // download passes while the picture's is stuck.
    gate_->holdMediaId = picture.section(u'/', -1);
    core::DebugConsoleCapture console;

    SocialVideoPlayback* playback = showPlayer(picture);
    ASSERT_NE(playback, nullptr);
    // Makes sure that the first set-up is waiting inside its download before the address changes;
    // otherwise the test might not meet the late answer at all.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate_->heldCount() == 1; }, testing::kAwaitCeilingMs));
    item(u"film"_s)->setProperty("url", clip);
    ASSERT_TRUE(awaitPlaying(playback));
    gate_->releaseNext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate_->answeredHeld == 1; }, testing::kAwaitCeilingMs));
    // The gate counts the answer just before handing it back, so the code that waits for it still
    // needs time to run before the checks below mean anything.
    settle();

    EXPECT_EQ(playback->state(), State::Ready);
    EXPECT_TRUE(playback->playing());
    EXPECT_EQ(playbackCopies(), QStringList{core::PlaybackFiles::fileNameFor(film, QString())})
        << "the late picture made no copy";
    EXPECT_TRUE(console.lines().filter(u"SocialVideoPlayerWidget"_s).isEmpty()) << "the late one failed nothing either";
}

TEST_F(SocialVideoDevserverTest, APeersAddressOrPathIsNeverFetchedNorRead)
{
    // Listens on a free port and accepts nothing, so a connection attempt would stay visible as
    // pending.
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    const QString origin = u"http://127.0.0.1:%1"_s.arg(peer.serverPort());
    // The second address has the path of a homeserver download but the wrong origin. The last is
    // the film that plays in the other tests, so what gets it refused is being a bare path and not
    // its content.
    const QString refused[] = {origin + u"/clip.webm"_s, origin + u"/_matrix/media/v3/download/hs/abc"_s,
                               u"blob:"_s + origin + u"/1"_s, u"/etc/hostname"_s, u"file:///etc/hostname"_s,
                               QStringLiteral(TESSALY_VIDEO_FIXTURE)};
    for (const QString& url : refused) {
        SCOPED_TRACE(url.toStdString());
        SocialVideoPlayback* playback = showPlayer(url);
        ASSERT_NE(playback, nullptr);
        EXPECT_EQ(playback->state(), State::Failed);
        EXPECT_TRUE(shown(item(u"socialVideoError"_s)));
        delete scene_;
        scene_ = nullptr;
    }
    // Gives a stray connection or download time to show up before the test claims that there was
    // none.
    settle();
    EXPECT_FALSE(peer.hasPendingConnections());
    EXPECT_TRUE(gate_->downloads.isEmpty());
    EXPECT_TRUE(playbackCopies().isEmpty());
}

TEST_F(SocialVideoDevserverTest, TheViewerShowsThePostsPictureFromTheHomeserverAndPlaysItsFilm)
{
    const QByteArray film = fixtureFilm();
    const QString picture = upload(testing::pngBytes({480, 300}, QColor(0x0E, 0x74, 0x90)), "image/png", "a.png");
    const QString clip = upload(film, "video/webm", "clip.webm");
    auto backend = std::make_shared<core::ActionFeedBackend>();
    backend->userId = QString::fromStdString(client().userId().value_or(std::string()));
    // Replaces the feed before it is read below, so the post lands in the notifier that the
    // viewer's page looks at.
    providers_.override(core::feedProvider, std::make_unique<core::FeedNotifier>(backend));
    core::FeedState state;
    const QDateTime now = QDateTime::currentDateTime();
    // The two media lists run in parallel: index 0 is the picture and index 1 the film, hence the
    // title 2/2 and the item name postMediaVideo_1.
    state.posts = {core::PostDto({.id = u"$post"_s,
                                  .mediaUrls = {picture, clip},
                                  .mediaTypes = {u"image"_s, u"video"_s},
                                  .createdAt = now,
                                  .updatedAt = now,
                                  .author = core::PostAuthorDto({.id = backend->userId})})};
    providers_.read(core::feedProvider).setState(std::move(state));

    show(u"import Tessaly.Social\nPostMediaViewerScreen { objectName: \"page\"; anchors.fill: parent; "
         u"postId: \"$post\" }"_s);
    QQuickItem* image = item(u"postMediaPictureImage"_s);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(testing::waitUntil(image, SIGNAL(statusChanged()), [&] { return image->property("status").toInt() == 2; }))
        << "the picture came through the media API with the token";
    EXPECT_EQ(text(u"postMediaTitle"_s), u"1/2"_s);
    auto& modes = providers_.read(core::themeModeProvider);
    for (const auto& [mode, name] : {std::pair{core::ThemeMode::light, u"post_media_viewer_picture_light"_s},
                                     std::pair{core::ThemeMode::dark, u"post_media_viewer_picture_dark"_s}}) {
        testing::awaitTask(modes.setThemeMode(mode));
        settle();
        shoot(name);
    }

    // The key goes to the item with focus, so the page needs it before Right can turn to the film.
    item(u"page"_s)->forceActiveFocus();
    view_.sendKey(Qt::Key_Right);
    settle();
    EXPECT_EQ(text(u"postMediaTitle"_s), u"2/2"_s);
    QQuickItem* widget = item(u"postMediaVideo_1"_s);
    ASSERT_NE(widget, nullptr);
    auto* playback = widget->property("playback").value<SocialVideoPlayback*>();
    ASSERT_TRUE(testing::waitUntil(playback, &SocialVideoPlayback::stateChanged,
                                   [&] { return playback->state() == State::Ready; }));
    EXPECT_FALSE(playback->playing()) << "a page reached by a swipe waits for a tap";
    click(item(u"socialVideoReady"_s));
    ASSERT_TRUE(awaitPlaying(playback));
    // A position above 0 shows that the film really advances, which the playing flag alone does
    // not.
    ASSERT_TRUE(testing::waitUntil(playback, &SocialVideoPlayback::progressChanged,
                                   [&] { return playback->position() > 0; }));
    for (const auto& [mode, name] : {std::pair{core::ThemeMode::light, u"post_media_viewer_film_light"_s},
                                     std::pair{core::ThemeMode::dark, u"post_media_viewer_film_dark"_s}}) {
        testing::awaitTask(modes.setThemeMode(mode));
        settle();
        shoot(name);
    }
    // The theme mode is kept outside the scene, so it is put back before the next viewer is made.
    testing::awaitTask(modes.setThemeMode(core::ThemeMode::light));

    delete scene_;
    scene_ = nullptr;
    // The counterpart to the swipe above: the same film, but as the page the viewer opens on, has
    // to play without a tap.
    show(u"import Tessaly.Social\nPostMediaViewerScreen { objectName: \"page\"; anchors.fill: parent; "
         u"postId: \"$post\"; initialIndex: 1 }"_s);
    EXPECT_EQ(text(u"postMediaTitle"_s), u"2/2"_s);
    QQuickItem* opened = item(u"postMediaVideo_1"_s);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(awaitPlaying(opened->property("playback").value<SocialVideoPlayback*>()))
        << "the film the viewer opens on plays at once";
}

} // namespace
} // namespace tessaly::features::social
