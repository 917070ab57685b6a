/*
 * Runs the comments sheet against a live development homeserver, from typing in the composer to
 * the event stored on the server. LiveSheet joins the sheet's driver to a session fixture and adds
 * helpers to publish a post, wait for confirmed comments and hash an uploaded picture. One suite
 * checks with a second client what a colleague in the room receives, in clear and encrypted rooms.
 * The other signs in through a relay that can be cut, to show that a failed send keeps the draft
 * and a later press posts it exactly once. Tests publish a post first, then open the sheet on its
 * id.
 */
#include "core/social/feed/feed_notifier.h"
#include "platform/crypto/sha256.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/state/view_providers.h"
#include "tests/core/social/social_devserver_fixture.h"
#include "tests/core/social/social_reaction_room.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/features/chat/scripted_file_selector.h"
#include "tests/features/social/comments_sheet_fixture.h"
#include "tests/support/png_bytes.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// The sheet over our session's feed on the devserver.
template <class Base>
class LiveSheet : public CommentsSheetDriver<chat::QmlSceneFixtureOver<Base>> {
protected:
    LiveSheet() : CommentsSheetDriver<chat::QmlSceneFixtureOver<Base>>({900, 1000}) {}

    // Read from the view's own providers, so the tests look at the same feed state that the sheet
    // shows.
    core::FeedNotifier& feed() { return platform::viewProviders()->read(core::feedProvider); }

    // A post of ours on that wall, as the feed holds it once published.
    QString postOn(const QString& roomId, const QString& text)
    {
        // Waits for the publishing to finish, then takes the post at the front of the feed as the
        // new one.
        testing::awaitTask(feed().createPost(text, true, {.targetGroupName = u"Nhóm dự án"_s, .targetGroupRoomId = roomId}));
        // Only a soft check, since a function that returns a value cannot use a fatal one. On
        // failure the id comes back empty, and callers that require a leading $ stop there.
        EXPECT_FALSE(feed().state().posts.isEmpty());
        return feed().state().posts.isEmpty() ? QString() : feed().state().posts.front().id();
    }
    // Our comments as the feed holds them once the server confirmed them.
    bool awaitConfirmed(const QString& postId, int count)
    {
        // Matrix event ids begin with $, so a comment still waiting for its server id keeps this
        // false. The count must match exactly: if one press posted twice, a wait for 1 would not
        // be met by a list of 2.
        return this->until([&] {
            const QList<core::PostComment> comments = feed().state().commentsByPost.value(postId);
            return comments.size() == count
                   && std::all_of(comments.begin(), comments.end(), [](const auto& c) { return c.id().startsWith(u'$'); });
        });
    }
    // The SHA-256 of the bytes behind a comment's picture, downloaded by matrix-nio as our own account.
    QString downloadedHash(const QString& imageUrl)
    {
        // The signed-in homeserver's download address (the relay's, where the session goes through one).
        const QString path = u"/_matrix/media/r0/download/"_s;
        const qsizetype at = imageUrl.indexOf(path);
        EXPECT_TRUE(imageUrl.startsWith(this->session().homeserverUrl().value_or(u"-"_s)) && at > 0) << imageUrl.toStdString();
        // Our own full user id; mid(1) and section cut it down to the name before the colon, so
        // @me:hs gives me.
        const QString own = QString::fromStdString(this->client().userId().value_or(std::string()));
        // The download goes to the server's own address and not to the session's, so it does not
        // pass through the relay.
        const testing::ProcessResult download = testing::runNioPeer(
            {u"download"_s, this->server_.url().toString(), own.mid(1).section(u':', 0, 0), u"pw-room-service"_s,
             u"mxc://"_s + imageUrl.mid(at + path.size())});
        EXPECT_TRUE(testing::nioPeerSucceeded(download));
        return download.standardOutput.trimmed();
    }
};

// In a group wall shared with a matrix-nio colleague, clear or encrypted.
using CommentsSheetWallTest = LiveSheet<core::SocialReactionRoomTest>;

TEST_P(CommentsSheetWallTest, ACommentWithAMentionAndAPickedPictureReachesTheColleague)
{
    const QString postId = postOn(QString::fromStdString(room_), u"Ảnh buổi họp"_s);
    ASSERT_TRUE(postId.startsWith(u'$'));
    QTemporaryDir folder;
    // The bytes stay in memory as well as in the file, because the test ends by comparing their
    // hash with what the server returns.
    const QByteArray png = tessaly::testing::pngBytes({12, 8}, Qt::darkGreen);
    const QString path = QDir(folder.path()).filePath(u"họp nhóm.png"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    auto picker = std::make_unique<chat::ScriptedFileSelector>();
    picker->answer = {path};
    // The registry is installed by pointer and must outlive its use. It is declared before the
    // scope guard, and locals are destroyed in reverse order, so the guard uninstalls it before it
    // goes away, also when an assertion ends the test early.
    plugins::PluginRegistry registry;
    registry.registerPlugin(std::move(picker));
    plugins::PluginRegistry::install(&registry);
    const auto uninstall = qScopeGuard([] { plugins::PluginRegistry::install(nullptr); });

    openSheet(postId);
    // The @ at the end starts a mention. The next call types the first three letters of the
    // colleague's name, bob for @bob:hs, to narrow the suggestions.
    typeIntoField(u"Gửi @"_s);
    const QString peerId = QString::fromStdString(peerId_);
    typeIntoField(peerId.mid(1, 3));
    // Suggestions may arrive after the typing, so this polls until the colleague is the first
    // entry; the click below picks entry 0.
    const bool suggested = until([&] {
        const QVariantList found = composer()->property("mentionSuggestions").toList();
        return !found.isEmpty() && found.front().toMap().value(u"userId"_s).toString() == peerId;
    });
    ASSERT_TRUE(suggested) << "the colleague of the wall comes first";
    const QString name = composer()->property("mentionSuggestions").toList().front().toMap().value(u"name"_s).toString();
    ASSERT_FALSE(name.isEmpty());
    click(item(u"mentionSuggestion_0"_s));
    // The chosen name replaces the three typed letters instead of following them, and a space is
    // added so that typing can go on.
    EXPECT_EQ(fieldText(), u"Gửi @"_s + name + u' ');
    EXPECT_FALSE(composer()->property("mentionOpen").toBool());
    EXPECT_EQ(composer()->property("mentionedUserIds").toStringList(), QStringList{peerId});
    click(item(u"composerPhoto"_s));
    ASSERT_TRUE(composer()->property("hasImage").toBool());
    key(Qt::Key_Return);
    ASSERT_TRUE(awaitConfirmed(postId, 1)) << sheetMessage().toStdString();
    // The composer clears once the send's own answer is back, which may follow the comment's sync.
    EXPECT_TRUE(until([&] { return fieldText().isEmpty() && !composer()->property("hasImage").toBool(); }));

    // Read from the colleague's side, so in the encrypted run this also shows that the colleague
    // could decrypt the comment.
    const Json read = ownEventsReadByPeer("app.social.comment", 1);
    ASSERT_EQ(read.size(), 1u);
    const Json content = read[0]["content"];
    EXPECT_EQ(content.value("post_id", ""), postId.toStdString());
    // The field ended in a space after the mention, but the comment that arrives does not have it.
    EXPECT_EQ(QString::fromStdString(content.value("content", "")), (u"Gửi @"_s + name));
    EXPECT_EQ(content.value("mentions", Json::array()), Json::array({peerId_}));
    const QString imageUrl = QString::fromStdString(content.value("image_url", ""));
    // Equal hashes mean the picture was stored byte for byte, without being encoded again on the
    // way.
    EXPECT_EQ(downloadedHash(imageUrl), QString::fromLatin1(platform::crypto::sha256(png).toHex()));
}

// Runs the suite twice, with a readable name in place of an index: false is the clear room and
// true the encrypted one.
INSTANTIATE_TEST_SUITE_P(ClearAndEncrypted, CommentsSheetWallTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "encrypted" : "clear"; });

// Signed in through a relay the test cuts while the devserver holds an upload back.
class SlowUploadRelayTest : public core::SocialRelayTest {
protected:
    // The server holds uploads back for 3000 ms, which gives the test time to cut the relay while
    // one is still under way.
    SlowUploadRelayTest() : SocialRelayTest({u"--media-upload-delay-ms"_s, u"3000"_s}) {}
};
using CommentsSheetRelayTest = LiveSheet<SlowUploadRelayTest>;

TEST_F(CommentsSheetRelayTest, ACutUploadSendsNothingAndOnePressLaterPostsOnce)
{
    const QString roomId = createRoom("Nhóm dự án");
    const QString postId = postOn(roomId, u"Ảnh đi chơi"_s);
    ASSERT_TRUE(postId.startsWith(u'$'));
    openSheet(postId);
    const QByteArray png = tessaly::testing::pngBytes({10, 10}, Qt::blue);
    attach(png, QString());
    typeIntoField(u"Ảnh cả đoàn"_s);
    key(Qt::Key_Return);
    // Progress is negative until an upload runs. Waiting for it to reach 0 or more puts the cut in
    // the middle of the upload and not before it.
    ASSERT_TRUE(until([&] { return composer()->property("uploadProgress").toDouble() >= 0; }));
    relay_->setCut(true);

    ASSERT_TRUE(awaitSheetMessage(u"Không gửi được bình luận: Mất kết nối, hãy thử lại"_s)) << sheetMessage().toStdString();
    EXPECT_EQ(fieldText(), u"Ảnh cả đoàn"_s);
    EXPECT_TRUE(composer()->property("hasImage").toBool());
    EXPECT_TRUE(feed().state().commentsByPost.value(postId).isEmpty());
    // Counts the comment events in the room as the server has them, so a duplicate is found even
    // if the feed merges it. A reply that is not an array counts as 0.
    const auto serverComments = [&] {
        int count = 0;
        const Json events = nioAsMe({u"dump"_s, roomId});
        for (const Json& event : events.is_array() ? events : Json::array())
            count += event.value("type", "") == "app.social.comment";
        return count;
    };
    EXPECT_EQ(serverComments(), 0);

    relay_->setCut(false);
    hideSheetMessage();
    click(item(u"composerSend"_s));
    // The button must be disabled as soon as the click returns. The Return key and the direct call
    // to submit then try to send again while the first send is running, and the server count of 1
    // shows that neither added a comment.
    EXPECT_FALSE(item(u"composerSend"_s)->isEnabled());
    key(Qt::Key_Return);
    QMetaObject::invokeMethod(composer(), "submit");
    ASSERT_TRUE(awaitConfirmed(postId, 1)) << sheetMessage().toStdString();
    EXPECT_EQ(serverComments(), 1);
    const QString imageUrl = feed().state().commentsByPost.value(postId).front().imageUrl().value_or(QString());
    EXPECT_EQ(downloadedHash(imageUrl), QString::fromLatin1(platform::crypto::sha256(png).toHex()));
}

TEST_F(CommentsSheetRelayTest, ACommentTheServerNeverGotStaysInTheComposerAndOnePressLaterPostsItOnce)
{
    const QString roomId = createRoom("Nhóm dự án");
    const QString postId = postOn(roomId, u"Họp lúc 9h"_s);
    openSheet(postId);
    typeIntoField(u"Tôi tham gia"_s);
    // There is no picture here, so the cut comes before the key press and it is the comment itself
    // that fails to arrive, not an upload.
    relay_->setCut(true);
    key(Qt::Key_Return);
    ASSERT_TRUE(awaitSheetMessage(
        u"Không gửi được bình luận: Máy chủ Matrix không xác nhận bình luận. Bình luận chưa được gửi."_s))
        << sheetMessage().toStdString();
    EXPECT_EQ(fieldText(), u"Tôi tham gia"_s);
    EXPECT_TRUE(feed().state().commentsByPost.value(postId).isEmpty()) << "nothing reads as posted";

    relay_->setCut(false);
    hideSheetMessage();
    click(item(u"composerSend"_s));
    ASSERT_TRUE(awaitConfirmed(postId, 1)) << sheetMessage().toStdString();
    // The feed may hold the comment before the composer's send has returned and emptied the field.
    EXPECT_TRUE(until([&] { return fieldText().isEmpty(); }));
    // Loads the feed again after the send, so a second copy known only to the server would show up
    // as a second entry.
    testing::awaitTask(feed().refresh());
    EXPECT_EQ(feed().state().commentsByPost.value(postId).size(), 1);
}

TEST_F(CommentsSheetRelayTest, APictureAloneIsACommentWithoutText)
{
    const QString roomId = createRoom("Nhóm dự án");
    const QString postId = postOn(roomId, u"Ảnh thôi"_s);
    openSheet(postId);
    // With neither text nor picture there is nothing to send; attaching the picture alone must
    // enable the button.
    EXPECT_FALSE(item(u"composerSend"_s)->isEnabled());
    const QByteArray png = tessaly::testing::pngBytes({6, 6}, Qt::magenta);
    // The name passed along is a blob address and not a file name, and the upload has to work with
    // it all the same.
    attach(png, u"blob:https://web.example/1"_s);
    ASSERT_TRUE(item(u"composerSend"_s)->isEnabled());
    click(item(u"composerSend"_s));
    ASSERT_TRUE(awaitConfirmed(postId, 1)) << sheetMessage().toStdString();
    const core::PostComment sent = feed().state().commentsByPost.value(postId).front();
    EXPECT_TRUE(sent.content().isEmpty());
    EXPECT_EQ(downloadedHash(sent.imageUrl().value_or(QString())), QString::fromLatin1(platform::crypto::sha256(png).toHex()));
}

TEST_F(CommentsSheetRelayTest, APictureOverTheServersLimitIsRefusedBeforeItIsSent)
{
    const QString roomId = createRoom("Nhóm dự án");
    const QString postId = postOn(roomId, u"Ảnh lớn"_s);
    openSheet(postId);
    // A picture that decodes, made larger than the devserver's 50 MB by what follows its end.
    QByteArray big = tessaly::testing::pngBytes({10, 10}, Qt::red);
    // The padding alone is 50 * 1024 * 1024 = 52,428,800 bytes, so the picture's own few bytes
    // take the total just over the limit.
    big.append(QByteArray(50 * 1024 * 1024, '\0'));
    attach(big, u"panorama.png"_s);
    typeIntoField(u"Toàn cảnh"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(awaitSheetMessage(u"Không gửi được bình luận: Tệp quá lớn so với giới hạn của máy chủ"_s))
        << sheetMessage().toStdString();
    // A refused picture stays attached and the text stays in the field, so the user can swap the
    // picture without typing again.
    EXPECT_TRUE(composer()->property("hasImage").toBool());
    EXPECT_EQ(fieldText(), u"Toàn cảnh"_s);
    EXPECT_TRUE(feed().state().commentsByPost.value(postId).isEmpty());
}

} // namespace
} // namespace tessaly::features::social
