/*
 * Checks how a timeline message becomes the content of a chat bubble, with no server involved.
 * Tests call a single helper on a raw string, or send a whole message through contentOf, which
 * frames the row and hands message and frame to bubbleContent. Some do both, because a body that a
 * card helper refuses must also end up as a text bubble. Messages start from one builder with a
 * fixed sender and id, and a test then sets the fields it is about.
 */
#include "features/chat/bubbles/bubble_content.h"
#include "features/chat/room_shell/message_row_frame.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "features/chat/room_shell/timeline_list_rows.h"
#include "core/l10n/app_localizations.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

// The map address is a parameter of the functions under test; its made-up host shows up again in
// the links the location test checks.
const QUrl kMaps(QStringLiteral("https://maps.example"));

// Messages are a peer's unless own is set. That default matters: forwarded file cards and task
// intents depend on whose message it is.
TimelineMessage bubbleMessage(const QString& body, MessageType type = MessageType::text, bool own = false)
{
    TimelineMessage message;
    message.id = message.eventId = QStringLiteral("$e1");
    message.senderId = QStringLiteral("@an:hs");
    message.senderName = QStringLiteral("An");
    message.body = body;
    message.type = type;
    message.isMe = own;
    message.timestamp = QDateTime::currentDateTime();
    return message;
}

BubbleContent contentOf(const TimelineMessage& message)
{
    return bubbleContent(message, frameMessageRow(message, {}), kMaps);
}

TEST(BubbleContentTest, SenderColoursFollowTheSumOfTheNamesCodeUnits)
{
    // 'A' is 65 and 'B' is 66. The sum 131 is 2 * 64 + 3 and gives 3, while 66 is 64 + 2 and gives
    // 2. An empty name sums to 0.
    EXPECT_EQ(senderColorIndex(QStringLiteral("AB")), 3);
    EXPECT_EQ(senderColorIndex(QString()), 0);
    EXPECT_EQ(senderColorIndex(QStringLiteral("B")), 2);
    EXPECT_EQ(senderColorIndex(QStringLiteral("Bình")), senderColorIndex(QStringLiteral("Bình")));
}

TEST(BubbleContentTest, ChipsKeepTheOrderAndNameWhoReacted)
{
    TimelineMessage message = bubbleMessage(QStringLiteral("Chào"));
    message.reactions = {{QStringLiteral("👍"), 3}, {QStringLiteral("❤️"), 1}, {QStringLiteral("😂"), 2}};
    message.myReactions = {QStringLiteral("👍")};
    // The third reaction, 😂, is left out on purpose, so its tooltip has to fall back to its count
    // of 2.
    message.reactionUsers = {{QStringLiteral("👍"), {QStringLiteral("Bạn"), QStringLiteral("An"), QStringLiteral("Bình")}},
                             {QStringLiteral("❤️"), {QStringLiteral("Chi")}}};
    const std::vector<ReactionChip> chips = reactionChips(message);
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[0].key, QStringLiteral("👍"));
    EXPECT_TRUE(chips[0].mine);
    EXPECT_FALSE(chips[0].heart);
    EXPECT_EQ(chips[0].tooltip, QStringLiteral("👍  Bạn, An, Bình"));
    EXPECT_TRUE(chips[1].heart);
    EXPECT_FALSE(chips[1].mine);
    EXPECT_EQ(chips[1].tooltip, QStringLiteral("❤️  Chi"));
    // Nobody named: the count of people.
    EXPECT_EQ(chips[2].tooltip, QStringLiteral("😂  2 người"));

    // With all names gone, the user's own reaction is still known from myReactions. That goes
    // before the count: the tooltip names the user alone although the count is 3.
    message.reactionUsers.clear();
    EXPECT_EQ(reactionChips(message)[0].tooltip, QStringLiteral("👍  Bạn"));
}

TEST(BubbleContentTest, HeartsAreEveryKeyWithTheHeartCharacter)
{
    // All three contain U+2764: followed by a variation selector, bare, and as the start of the
    // joined heart-on-fire sequence.
    for (const char* key : {"❤️", "❤", "❤️‍🔥"})
        EXPECT_TRUE(isHeartReaction(QString::fromUtf8(key))) << key;
    // These look like hearts but are other code points; ♥ is U+2665.
    for (const char* key : {"👍", "💙", "♥"})
        EXPECT_FALSE(isHeartReaction(QString::fromUtf8(key))) << key;
}

TEST(BubbleContentTest, QuoteTextsNameTheQuotedKind)
{
    struct Case {
        MessageType type;
        const char* body;
        const char* filename;
        const char* expected;
    };
    // An image whose body equals its filename has no caption and gets the label, while a different
    // body is quoted as the caption. A file without body or name gets a generic name. Text loses
    // its tags, and runs of whitespace, line breaks included, become one space; if nothing is
    // left, a generic word stands in.
    const Case cases[] = {
        {MessageType::image, "photo.jpg", "photo.jpg", "📷 [Hình ảnh]"},
        {MessageType::image, "Biển chiều", "photo.jpg", "📷 Biển chiều"},
        {MessageType::video, "clip.mp4", nullptr, "🎬 [Video]"},
        {MessageType::audio, "voice.m4a", nullptr, "🎤 [Tin nhắn thoại]"},
        {MessageType::file, "a.pdf", "a.pdf", "📎 a.pdf"},
        {MessageType::file, "", nullptr, "📎 Tệp đính kèm"},
        {MessageType::location, "geo:1,2", nullptr, "📍 [Vị trí]"},
        {MessageType::poll, "x", nullptr, "📊 [Bình chọn]"},
        {MessageType::text, "<b>Xin</b>   chào\n bạn", nullptr, "Xin chào bạn"},
        {MessageType::text, "  ", nullptr, "Tin nhắn"},
    };
    for (const Case& c : cases) {
        TimelineMessage message = bubbleMessage(QString::fromUtf8(c.body), c.type);
        // A null leaves the field unset, which is not the same as an empty name. The video and
        // audio rows show that a body without a filename is not taken for a caption.
        if (c.filename)
            message.filename = QString::fromUtf8(c.filename);
        EXPECT_EQ(replyQuoteText(message), QString::fromUtf8(c.expected)) << c.expected;
    }
    // Redaction goes before the body, so a quote must not bring the recalled text back.
    TimelineMessage recalled = bubbleMessage(QStringLiteral("bí mật"));
    recalled.isRedacted = true;
    EXPECT_EQ(replyQuoteText(recalled), QStringLiteral("Tin nhắn đã được thu hồi"));
}

TEST(BubbleContentTest, FileSizesAreAlwaysKilobytes)
{
    // 1048576 / 1024 = 1024.0 and 1536000 / 1024 = 1500.0: there is no step up to megabytes. An
    // unknown size gives an empty string, not zero.
    EXPECT_EQ(fileSizeText(1048576), QStringLiteral("1024.0 KB"));
    EXPECT_EQ(fileSizeText(1536000), QStringLiteral("1500.0 KB"));
    EXPECT_EQ(fileSizeText(std::nullopt), QString());
}

TEST(BubbleContentTest, LocationsLinkTheirCoordinatesToTheMapService)
{
    // The line before the geo address becomes the title. Text and link use the same coordinates,
    // with a space after the comma in the text alone.
    const auto titled = locationCard(QStringLiteral("Hồ Gươm\ngeo:21.0285,105.8542"), kMaps);
    ASSERT_TRUE(titled);
    EXPECT_EQ(titled->title, QStringLiteral("Hồ Gươm"));
    EXPECT_EQ(titled->coordinatesText, QStringLiteral("Toạ độ: 21.0285, 105.8542 • Mở bản đồ"));
    EXPECT_EQ(titled->link.host(), QStringLiteral("maps.example"));
    EXPECT_EQ(titled->link.path(), QStringLiteral("/maps/search/"));
    EXPECT_EQ(QUrlQuery(titled->link).queryItemValue(QStringLiteral("api")), QStringLiteral("1"));
    EXPECT_EQ(QUrlQuery(titled->link).queryItemValue(QStringLiteral("query")), QStringLiteral("21.0285,105.8542"));

    // Without a line before it, the card gets a default title. Whole numbers show the two formats:
    // four decimals in the text, 21.0000, but 21.0 in the link's query.
    const auto whole = locationCard(QStringLiteral("geo:21,105"), kMaps);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->title, QStringLiteral("Vị trí đã chia sẻ"));
    EXPECT_EQ(whole->coordinatesText, QStringLiteral("Toạ độ: 21.0000, 105.0000 • Mở bản đồ"));
    EXPECT_EQ(QUrlQuery(whole->link).queryItemValue(QStringLiteral("query")), QStringLiteral("21.0,105.0"));

    // A web address is linked as written, up to the next space, so the words after it are not part
    // of the link. With no coordinates the text for them stays empty.
    const auto web = locationCard(QStringLiteral("Văn phòng\nhttps://maps.example/place/1 ở đây"), kMaps);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->coordinatesText, QString());
    EXPECT_EQ(web->link, QUrl(QStringLiteral("https://maps.example/place/1")));
}

TEST(BubbleContentTest, AHostileLocationBodyStaysText)
{
    // Nothing that is not a well-formed web address is ever a link.
    for (const char* body : {"javascript:alert(1) http", "file:///etc/passwd http", "Nhà http:/ /x",
                             "http://", "https://%zz", "Ở đây\nhttp//không-phải-địa-chỉ"}) {
        // Each body has "http" somewhere in it, so a mere search for that word would accept them
        // all.
        EXPECT_FALSE(locationCard(QString::fromUtf8(body), kMaps)) << body;
        const BubbleContent content = contentOf(bubbleMessage(QString::fromUtf8(body), MessageType::location));
        EXPECT_EQ(content.kind, QStringLiteral("text")) << body;
        // The kind is "text", yet the message type is still location, and a tap does not select it
        // as it would a real text message.
        EXPECT_FALSE(content.tapSelects) << body;
    }
}

TEST(BubbleContentTest, OnlyMediaTheHomeserverHoldsMakesAForwardedFileCard)
{
    // The first line names the forwarder, the second the file and its media address. The
    // forwarder's name is part of the body, hence only a claim.
    const QString held = QStringLiteral("📌 [Chuyển tiếp từ An]:\n📎 [Tệp: a.pdf] mxc://hs.example/AbC_12-x");
    const auto card = forwardedFileCard(held);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->claimedForwarder, QStringLiteral("An"));
    EXPECT_EQ(card->fileName, QStringLiteral("a.pdf"));
    EXPECT_EQ(card->mediaUrl, QStringLiteral("mxc://hs.example/AbC_12-x"));
    EXPECT_EQ(contentOf(bubbleMessage(held)).kind, QStringLiteral("forwardedFile"));
    // The same text of the user's own is text.
    EXPECT_EQ(contentOf(bubbleMessage(held, MessageType::text, true)).kind, QStringLiteral("text"));

    // Lookalikes pointing anywhere else stay text.
    for (const char* body : {"📎 [Tệp: a.pdf] https://evil.example/a.pdf", "📎 [Tệp: a.pdf] mxc://-bad.example/abc",
                             "📎 [Tệp: a.pdf] http://hs/_matrix/media/v3/download/hs/abc",
                             "📎 [Tệp: a.pdf] /_matrix/media/v3/download/hs/abc",
                             "📎 [Tệp: a.pdf] mxc://../etc", "a.pdf mxc://hs.example/abc"}) {
        // They fail for different reasons: a web scheme, a server name starting with a hyphen,
        // download paths in place of an mxc address, dots as the server, and a missing bracketed
        // label.
        EXPECT_FALSE(forwardedFileCard(QString::fromUtf8(body))) << body;
        EXPECT_EQ(contentOf(bubbleMessage(QString::fromUtf8(body))).kind, QStringLiteral("text")) << body;
    }
}

TEST(BubbleContentTest, APeersFileNameLosesFoldersAndDirectionMarks)
{
    // Everything up to the last slash goes first, leaving "hoa", U+202E and "fdp.exe". Removing
    // the right-to-left override then gives "hoafdp.exe"; with it, the name would be displayed as
    // "hoaexe.pdf". The label "Tập tin" works like "Tệp", and without a header line the forwarder
    // is empty.
    const auto card = forwardedFileCard(
        QString::fromUtf8("📎 [Tập tin: ../../.ssh/hoa\u202Efdp.exe] mxc://hs.example/abc"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->fileName, QStringLiteral("hoafdp.exe"));
    EXPECT_EQ(card->claimedForwarder, QString());
    // Nothing is left of "/" once folders are dropped, so the card still appears, under a generic
    // name.
    const auto unnamed = forwardedFileCard(QStringLiteral("📎 [Tệp: /] mxc://hs.example/abc"));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->fileName, QStringLiteral("Tệp tài liệu"));
}

TEST(BubbleContentTest, KindsFollowTheirOrderAndOnlyTextSelectsOnTap)
{
    // The message is both an image and redacted, which shows that redaction is looked at before
    // the type.
    TimelineMessage recalledImage = bubbleMessage(QStringLiteral("a.png"), MessageType::image);
    recalledImage.isRedacted = true;
    EXPECT_EQ(contentOf(recalledImage).kind, QStringLiteral("redacted"));
    EXPECT_FALSE(contentOf(recalledImage).tapSelects);

    // The body differs from the filename, so it counts as a caption, by the same rule as in the
    // quotes.
    TimelineMessage file = bubbleMessage(QStringLiteral("Báo cáo quý"), MessageType::file);
    file.filename = QStringLiteral("q3.pdf");
    file.mediaUrl = QStringLiteral("mxc://hs/q3");
    const BubbleContent fileContent = contentOf(file);
    EXPECT_EQ(fileContent.kind, QStringLiteral("file"));
    EXPECT_EQ(fileContent.caption, QStringLiteral("Báo cáo quý"));
    EXPECT_FALSE(fileContent.tapSelects);

    EXPECT_EQ(contentOf(bubbleMessage(QString(), MessageType::encrypted)).kind, QStringLiteral("undecryptable"));
    const BubbleContent text = contentOf(bubbleMessage(QStringLiteral("Chào")));
    EXPECT_EQ(text.kind, QStringLiteral("text"));
    EXPECT_TRUE(text.tapSelects);
    // The same words twice, with the sender as the one difference: a peer's reminder must not
    // offer the user a task.
    EXPECT_FALSE(contentOf(bubbleMessage(QStringLiteral("Nhắc tôi gọi lại cho khách"))).taskIntent);
    EXPECT_TRUE(contentOf(bubbleMessage(QStringLiteral("Nhắc tôi gọi lại cho khách"), MessageType::text, true)).taskIntent);
}

} // namespace
} // namespace tessaly::features::chat
