/*
 * Checks the wording of the shared texts as plain functions, without a scene or a feed. One
 * builder makes the post; the tests vary the note, the author's names and the media, and compare
 * whole strings, so a changed line break or quote mark fails as well.
 */
#include "core/veska/post_dto.h"
#include "features/social/screens/share_post_texts.h"

#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

const QString kLink = u"https://orvex.example/posts/$p%2Fq:hs"_s;

// The matrix id also serves as the author's id. Without a display name it is the sole source for
// naming the author.
core::PostDto sharedPost(std::optional<QString> displayName, QString matrixId, QStringList media = {})
{
    return core::PostDto({.id = u"$p/q:hs"_s,
                          .content = u"Họp tổng kết quý"_s,
                          .mediaUrls = std::move(media),
                          .author = core::PostAuthorDto(
                              {.id = matrixId, .matrixId = matrixId, .displayName = std::move(displayName)})});
}

TEST(SharePostTextsTest, TheWallPostNamesTheAuthorWithoutANoteAndQuotesTheContentUnderOne)
{
    // The wall text falls back to the full id, @lan:hs, when the display name is missing, unlike
    // the author name tested below. A note takes the place of the name altogether.
    const struct {
        const char* note;
        std::optional<QString> displayName;
        QString text;
    } cases[] = {
        {"", u"Lan Anh"_s, u"Đã chia sẻ bài viết của Lan Anh: \"Họp tổng kết quý\""_s},
        {"", std::nullopt, u"Đã chia sẻ bài viết của @lan:hs: \"Họp tổng kết quý\""_s},
        {"Mọi người xem nhé", u"Lan Anh"_s, u"Mọi người xem nhé\n\nĐã chia sẻ: \"Họp tổng kết quý\""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(share_post::wallPostText(sharedPost(c.displayName, u"@lan:hs"_s), QString::fromUtf8(c.note)), c.text);
    }
}

TEST(SharePostTextsTest, TheRoomMessageAndTheAnnouncementNameACleanAuthorAndCarryTheLink)
{
    // The rows walk through the fallback: a real name is kept, a raw id such as @lan.anh:hs is cut
    // to lan.anh, and a long jumble of letters and digits gives way to the general member name.
    const struct {
        const char* why;
        std::optional<QString> displayName;
        QString matrixId;
        QStringList media;
        QString author;
        QString pictureLine; // empty: four lines only
    } cases[] = {
        {"a real name, no media", u"Lan Anh"_s, u"@lan:hs"_s, {}, u"Lan Anh"_s, {}},
        {"two pictures name only the first", u"Lan Anh"_s, u"@lan:hs"_s,
         {u"mxc://hs/first"_s, u"https://hs/second.png"_s}, u"Lan Anh"_s, u"\U0001F5BC\uFE0F mxc://hs/first"_s},
        {"a raw id as the name", u"@lan.anh:hs"_s, u"@lan.anh:hs"_s, {}, u"lan.anh"_s, {}},
        {"no usable name at all", std::nullopt, u"@x7f3kq9zptd2mwb8rvn4hcbx:hs"_s, {}, u"Thành viên Orvex"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const core::PostDto post = sharedPost(c.displayName, c.matrixId, c.media);
        EXPECT_EQ(share_post::authorName(post), c.author);
        QStringList lines{u"📢 [Chia sẻ bài viết từ Nhật ký]"_s, u"👤 Tác giả: "_s + c.author,
                          u"📝 \"Họp tổng kết quý\""_s, u"🔗 "_s + kLink};
        // The picture line is a fifth line that exists only with media, so a post without pictures
        // must not end in an empty line.
        if (!c.pictureLine.isEmpty())
            lines << c.pictureLine;
        EXPECT_EQ(share_post::roomMessage(post, kLink), lines.join(u'\n'));
        // The announcement carries no picture line, even in the case with two pictures.
        EXPECT_EQ(share_post::announcement(post, kLink), u"📢 Bài viết từ Tessaly@Orvex của "_s + c.author
                                                             + u":\n\nHọp tổng kết quý\n\nXem bài viết tại: "_s + kLink);
    }
}

} // namespace
} // namespace tessaly::features::social
