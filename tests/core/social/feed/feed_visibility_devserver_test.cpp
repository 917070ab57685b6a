/*
 * Publishes posts through the feed against a development homeserver and reads them back with
 * separate matrix-nio clients, so what counts is what the server hands to another user and not
 * what the author's own state claims. One test follows three visibilities to the rooms or account
 * data where they end up. The other follows mentions and attachments into the event content and
 * back out as downloaded bytes. In both, a reader must have joined a room before its timeline can
 * be checked.
 */
#include "core/matrix/matrix_service.h"
#include "tests/core/social/feed/feed_devserver_fixture.h"
#include "tests/support/png_bytes.h"

#include <QFile>
#include <QTemporaryDir>

namespace tessaly::core {
namespace {

using FeedVisibilityDevserverTest = FeedDevserverTest;

// Keeps the order of the events and skips entries that are not objects or have another type, so
// membership and state events do not disturb an exact comparison.
QStringList bodiesOf(const Json& events)
{
    QStringList bodies;
    for (const Json& event : events) {
        if (event.is_object() && event.value("type", "") == "app.social.post")
            bodies << QString::fromStdString(event["content"].value("body", ""));
    }
    return bodies;
}

// The composer's three choices: each post reaches exactly the readers it names. A matrix-nio friend
// reads the friends timeline with his own keys; the colleague follows the public wall and is no friend.
TEST_F(FeedVisibilityDevserverTest, AFriendsPostReachesTheFriendOnlyAndAPrivateOneNobodyButTheAuthor)
{
    const QString friends = QString::fromStdString(ensureRoom("friends"));
    ASSERT_FALSE(friends.isEmpty());
    // Sharing has to be accepted before the friend joins: the same room refuses the colleague at
    // the end of this test, who was never accepted.
    ASSERT_TRUE(awaitTask(social().acceptFriendSharing(friendId_)).complete());
    ASSERT_TRUE(testing::ok(friend_.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                         {"user", friendLocalpart_.toStdString()}, {"password", kPeerPassword.toStdString()},
                                         {"store", store_.path().toStdString()}})));
    ASSERT_TRUE(testing::ok(friend_.run({{"command", "join"}, {"room_id", friends.toStdString()}})));
    ASSERT_TRUE(testing::ok(friend_.run(
        {{"command", "await_devices"}, {"user", own.toStdString()}, {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}})));

    // Sent in this order: a post that went to the wrong room is there before the one that went to the right one.
    awaitTask(feed_->createPost(QStringLiteral("Chỉ mình tôi"), true, {.visibility = QStringLiteral("PRIVATE")}));
    // The newest post is at the front, so each one is copied out before the next createPost puts
    // another in its place.
    const PostDto onlyMe = feed_->state().posts.front();
    awaitTask(feed_->createPost(QStringLiteral("Chỉ bạn bè"), true, {.visibility = QStringLiteral("FRIENDS")}));
    const PostDto forFriends = feed_->state().posts.front();
    awaitTask(feed_->createPost(QStringLiteral("Công khai"), true));
    const PostDto open = feed_->state().posts.front();
    const QString wall = QString::fromStdString(ensureRoom("public", false));

    EXPECT_EQ(onlyMe.visibility(), PostVisibility::ONLY_ME);
    // A private post belongs to no room; it is found again in the account data below.
    EXPECT_FALSE(onlyMe.roomId());
    // The composer's FRIENDS is stored as CLOSE_FRIENDS, a different name for the same choice.
    EXPECT_EQ(forFriends.visibility(), PostVisibility::CLOSE_FRIENDS);
    EXPECT_EQ(forFriends.roomId(), friends);
    EXPECT_EQ(open.roomId(), wall);
    for (const PostDto& post : {onlyMe, forFriends, open})
        EXPECT_TRUE(shownPost(post.id())) << "the author's feed shows " << post.content().toStdString();

    // Asks for one post by the author from the friends room. The private post was sent first, so
    // had it gone to this room it would already be there.
    const Json read = friend_.run({{"command", "room_events"}, {"room_id", friends.toStdString()}, {"sender", own.toStdString()},
                                   {"type", "app.social.post"}, {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(read));
    EXPECT_EQ(read["events"][0]["event_id"], forFriends.id().toStdString()) << "the private post never reached him";
    EXPECT_EQ(read["events"][0]["content"]["body"], "Chỉ bạn bè");
    // The default is false, so an event that does not say it was encrypted fails here too.
    EXPECT_TRUE(read["events"][0].value("encrypted", false));

    // The colleague joins first, then the whole list is compared: a second post on the wall would
    // fail this just as a missing one would.
    peerJoins(wall);
    EXPECT_EQ(bodiesOf(timeline(wall)), QStringList{QStringLiteral("Công khai")}) << "nothing else went to the public wall";
    EXPECT_FALSE(testing::nioPeerSucceeded(testing::runNioPeer(nioArgs("join", peerLocalpart, {friends}))))
        << "who is no friend cannot enter the friends timeline";

    // Missing account data gives an empty list here instead of an exception, and the search below
    // then fails with the dumped ids as its message.
    Json kept = Json::array();
    for (const Json& post : serverAccountData("im.veska.social.my_posts").value("posts", Json::array()))
        kept.push_back(post.value("id", ""));
    EXPECT_TRUE(std::find(kept.begin(), kept.end(), onlyMe.id().toStdString()) != kept.end())
        << "the private post lives in the author's own account data: " << kept.dump();
}

using FeedAttachmentsDevserverTest = FeedDevserverTest;

// A post with a mention, two pictures and a document, read by the colleague's matrix-nio as the
// homeserver holds it; each attachment he downloads is the file that was uploaded.
TEST_F(FeedAttachmentsDevserverTest, AMatrixNioReaderGetsTheMentionThePicturesAndTheDocumentByteForByte)
{
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
    const QList<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("anh-1.png"), testing::pngBytes({64, 48}, Qt::darkCyan)}, {QStringLiteral("anh-2.png"), testing::pngBytes({64, 48}, Qt::darkRed)},
        {QStringLiteral("Lịch họp.pdf"), pdf}};
    QStringList uris;
    // Uploads run one after another in the order of files, so uris[i] is the address of files[i].
    // The picture urls, the document and the download loop all rely on that pairing.
    for (const auto& [name, bytes] : files)
        uris << awaitTask(MatrixService::instance().uploadFile(bytes, name));
    const SocialFileAttachment document({.url = uris[2], .name = files[2].first, .sizeBytes = pdf.size(),
                                         .mimeType = QStringLiteral("application/pdf")});
    // mediaTypes and mediaUrls run in parallel: the first type describes the first url. The
    // document goes in separately as a file attachment.
    awaitTask(feed_->createPost(QStringLiteral("Tài liệu buổi họp, nhờ Thu xem"), true,
                                {.fileAttachments = {document},
                                 .mediaTypes = {QStringLiteral("image"), QStringLiteral("image")},
                                 .mediaUrls = {uris[0], uris[1]},
                                 .mentions = {friendId_}}));
    const PostDto post = feed_->state().posts.front();
    // Matrix event ids begin with a dollar sign, so this shows that the post carries an id of that
    // form before it is looked up on the server.
    ASSERT_TRUE(post.id().startsWith(u'$'));

    const QString wall = post.roomId().value_or(QString());
    peerJoins(wall);
    const Json event = eventById(timeline(wall), post.id());
    ASSERT_TRUE(event.is_object());
    const Json& content = event["content"];
    const std::string mentioned = friendId_.toStdString();
    // The mention is written twice, in the app's own list and in Matrix's m.mentions, which other
    // clients read.
    EXPECT_EQ(content["mentions"], Json::array({mentioned}));
    EXPECT_EQ(content["m.mentions"]["user_ids"], Json::array({mentioned}));
    EXPECT_EQ(content["media_urls"], Json::array({uris[0].toStdString(), uris[1].toStdString()}));
    EXPECT_EQ(content["im.veska.post"]["media_types"], Json::array({"image", "image"}));
    // The same description of the document must appear both at the top level of the content and
    // inside im.veska.post.
    const Json expectedFile = {{"url", uris[2].toStdString()}, {"name", files[2].first.toStdString()},
                               {"sizeBytes", pdf.size()}, {"mimeType", "application/pdf"}};
    EXPECT_EQ(content["file_attachments"], Json::array({expectedFile}));
    EXPECT_EQ(content["im.veska.post"]["file_attachments"], Json::array({expectedFile}));
    // This list holds all three attachments, the two pictures first, which puts the document at
    // index 2.
    const Json& listed = content["attachments"];
    ASSERT_EQ(listed.size(), 3u) << content.dump();
    EXPECT_EQ(listed[2]["type"], "m.file");
    EXPECT_EQ(listed[2]["name"], files[2].first.toStdString());
    EXPECT_EQ(listed[2]["info"], (Json{{"mimetype", "application/pdf"}, {"size", pdf.size()}}));

    // The directory and the downloads in it are removed when the test ends. Files are named by
    // index, so the space and accents in the document's name play no part in the path.
    const QTemporaryDir saved;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = saved.filePath(QString::number(i));
        ASSERT_TRUE(testing::nioPeerSucceeded(
            testing::runNioPeer(nioArgs("download", peerLocalpart, {uris[i], QStringLiteral("--save"), path}))));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), files[i].second) << files[i].first.toStdString();
    }
}

} // namespace
} // namespace tessaly::core
