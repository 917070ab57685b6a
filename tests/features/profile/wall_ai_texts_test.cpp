/*
 * Checks the pure text rules behind the wall's AI features: cleaning a bio reply, building the
 * user messages, limiting a typed bio, marking a work status, and composing or parsing a colleague
 * summary. Most tests run a table of inputs against expected strings, with SCOPED_TRACE naming the
 * failing row. The summary tests start from the record built by colleague() and blank parts of it
 * to reach the fallbacks. Nothing here needs a scene, a server or stored preferences, so a failure
 * points at the text functions themselves.
 */
#include "features/profile/wall/ai/wall_ai_texts.h"

#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

using namespace Qt::StringLiterals;

TEST(WallAiBio, AReplyBecomesOneLineWithoutQuotesCutTo117UnitsAndDotsBeyond120)
{
    // The limit counts QString code units. 120 units pass untouched, while 150 become 117 units
    // plus three dots, which is 120 again.
    const QString exactly120 = QString(120, u'a');
    const QString of150 = QString(150, u'b');
    const struct {
        const char* name;
        QString reply;
        QString bio;
    } cases[] = {
        {"wrapped in quotes", u"  \"🌟 Kỹ sư AI tận tâm\"  "_s, u"🌟 Kỹ sư AI tận tâm"_s},
        {"over lines", u"Dòng một\nDòng \"hai\"\nba"_s, u"Dòng một Dòng hai ba"_s},
        {"exactly 120 units", exactly120, exactly120},
        {"150 units", of150, QString(117, u'b') + u"..."_s},
        // Cut after the quotes went: 121 units left of 123.
        {"121 once the quotes are gone", u"\""_s + QString(121, u'c') + u"\""_s, QString(117, u'c') + u"..."_s},
        {"blank", u"  \n  "_s, QString()},
        {"only quotes", u"\"\""_s, QString()},
    };
    // Quotes are removed inside the reply as well as around it, and line breaks become single
    // spaces. A reply with nothing left after that must give an empty bio.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bio = normalizedAiBio(c.reply);
        EXPECT_EQ(bio, c.bio);
        EXPECT_LE(bio.size(), 120);
    }
}

TEST(WallAiBio, TheRequestOrTheGeneralAskIsTheOneUserMessage)
{
    EXPECT_EQ(aiBioUserMessage(u"  kỹ sư AI \n"_s), u"Viết tiểu sử trang cá nhân theo yêu cầu: kỹ sư AI"_s);
    // A request of blanks counts as no request, so the general wording is chosen instead of an
    // empty one after the colon.
    EXPECT_EQ(aiBioUserMessage(u"   "_s),
              u"Viết tiểu sử trang cá nhân hiện đại, tích cực cho nhân sự Orvex Corporation."_s);
}

TEST(WallAiBio, TheEditorKeepsThreeLinesAndOneHundredTwentyCharactersAsSeen)
{
    // One family emoji is seven code units and one character.
    const QString family = u"👨‍👩‍👧"_s;
    // One emoji more than the limit: the cut has to drop the whole last family, never a part of
    // its joined code units.
    const QString emojis = family.repeated(121);
    EXPECT_EQ(bioLength(family), 1);
    EXPECT_EQ(limitedBioDraft(emojis), family.repeated(120));
    // The fourth line goes together with the break before it, so no empty line is left at the end.
    EXPECT_EQ(limitedBioDraft(u"một\nhai\nba\nbốn"_s), u"một\nhai\nba"_s);
    EXPECT_EQ(limitedBioDraft(QString(120, u'x')), QString(120, u'x'));
}

TEST(WallAiWorkStatus, ATypedStatusGetsTheLightningOnlyWhenItStartsAtOrBelowU00FF)
{
    // The first character after trimming decides. 'ÿ' is U+00FF and still gets the lightning, 'Ā'
    // is U+0100 and does not, and an emoji lies far above both, so a status that brings its own
    // symbol keeps it.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {u"Working remotely"_s, u"⚡ Working remotely"_s},
        {u"  24/7 trực ca "_s, u"⚡ 24/7 trực ca"_s},
        {u"é có dấu"_s, u"⚡ é có dấu"_s},
        {u"ÿ"_s, u"⚡ ÿ"_s},
        {u"Đang trực ca"_s, u"Đang trực ca"_s},
        {u"🌟 Đang trực ca"_s, u"🌟 Đang trực ca"_s},
        {u"Ā"_s, u"Ā"_s},
        {u"   "_s, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(customWorkStatus(c.typed), c.stored);
    }
    EXPECT_EQ(workStatusPresets().size(), 5);
    EXPECT_EQ(workStatusPresets().at(0).stored(), u"🎯 Tập trung cao độ"_s);
    EXPECT_EQ(workStatusPresets().at(2).stored(), u"✈️ Đang đi công tác"_s);
}

ProfileSummaryInput colleague()
{
    ProfileSummaryInput input;
    input.displayName = u"Lan - NV42 - Kế toán"_s;
    input.identity = {{u"cleanName"_s, u"Lan"_s}, {u"empCode"_s, u"NV42"_s}, {u"department"_s, u"Kế toán"_s}};
    input.bio = u"Yêu số liệu"_s;
    input.sharedGroupCount = 2;
    input.postCount = 7;
    // The empty text in the middle must vanish from the analysis message, leaving two texts joined
    // by one " | ".
    input.recentPostTexts = {u"Chốt sổ quý"_s, u""_s, u"Họp ngân sách"_s};
    input.workStatus = u"🎯 Tập trung cao độ"_s;
    return input;
}

TEST(WallAiSummary, TheFirstSummaryAndOpenersComeFromTheIdentityWithItsFallbacks)
{
    ProfileSummaryInput input = colleague();
    EXPECT_EQ(initialProfileSummary(input),
              u"• Đơn vị: Kế toán\n• Trạng thái làm việc: 🎯 Tập trung cao độ\n• Hoạt động trên Tessaly: 7 bài "
              u"viết công khai • 2 nhóm làm việc chung.\n• Giới thiệu: Yêu số liệu"_s);
    EXPECT_EQ(initialIcebreakers(input).at(2),
              u"Chào Lan! Rất vui được kết nối với đồng nghiệp Kế toán trên Tessaly ✨"_s);

    // Without identity fields the name falls back to the full display name and the unit to the
    // organisation. An empty bio is replaced by a general style line, but an empty status drops
    // its line altogether.
    input.identity = {};
    input.bio.clear();
    input.workStatus.clear();
    EXPECT_EQ(input.cleanName(), u"Lan - NV42 - Kế toán"_s);
    EXPECT_EQ(initialProfileSummary(input),
              u"• Đơn vị: Orvex Corporation\n• Hoạt động trên Tessaly: 7 bài viết công khai • 2 nhóm làm việc "
              u"chung.\n• Phong cách: Chuyên nghiệp, tập trung giải pháp và tích cực tương tác."_s);
    EXPECT_EQ(initialIcebreakers(input).at(0),
              u"Chào Lan - NV42 - Kế toán, mình muốn trao đổi nhanh về công việc bên Orvex Corporation nhé!"_s);
}

TEST(WallAiSummary, TheAnalysisMessageNamesThePostTextsOrSaysThereAreNone)
{
    ProfileSummaryInput input = colleague();
    EXPECT_EQ(profileAnalysisUserMessage(input),
              u"Đồng nghiệp: Lan (NV42), Phòng ban: Kế toán. Tiểu sử: Yêu số liệu. Trạng thái: 🎯 Tập trung cao độ. "
              u"Nhóm chung: 2. Bài viết gần đây: Chốt sổ quý | Họp ngân sách"_s);
    // Texts of blanks alone count as none, even though postCount still says 7.
    input.recentPostTexts = {u"  "_s};
    EXPECT_TRUE(profileAnalysisUserMessage(input).endsWith(u"Nhóm chung: 2. Chưa có bài viết gần đây."_s));
}

TEST(WallAiSummary, TheAnalysisIsSplitAtTheMarkerWithShortOpenersDropped)
{
    // No value means the reply offered nothing usable for that part, which differs from an empty
    // string or list. Openers lose their "1." or "2)" and their quotes, eight characters such as
    // "12345678" are too few, and three are kept at most, so the fifth line is dropped although it
    // is long enough.
    const struct {
        const char* name;
        QString reply;
        std::optional<QString> summary;
        std::optional<QStringList> icebreakers;
    } cases[] = {
        {"both parts",
         u"SUMMARY:\n- Kế toán giỏi\n- Chu đáo\nICEBREAKERS:\n1. \"Chào Lan, dạo này quyết toán thế nào?\"\n2) Ngắn "
         u"quá\n3.   Lan ơi, cà phê chiều nay nhé?\n4. Một câu thứ tư đủ dài nữa\n5. Câu thứ năm cũng đủ dài"_s,
         u"- Kế toán giỏi\n- Chu đáo"_s,
         QStringList{u"Chào Lan, dạo này quyết toán thế nào?"_s, u"Lan ơi, cà phê chiều nay nhé?"_s,
                     u"Một câu thứ tư đủ dài nữa"_s}},
        {"no marker", u"  Chỉ một đoạn tóm tắt.  "_s, u"Chỉ một đoạn tóm tắt."_s, std::nullopt},
        {"every opener too short", u"SUMMARY: Tóm tắt\nICEBREAKERS:\n1. Chào!\n2. \"12345678\"\n"_s,
         u"Tóm tắt"_s, std::nullopt},
        {"nothing before the marker", u"SUMMARY:\nICEBREAKERS:\n1. Chào bạn, rảnh không?"_s, std::nullopt,
         QStringList{u"Chào bạn, rảnh không?"_s}},
        {"blank", u"  \n "_s, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProfileAnalysis analysis = parseProfileAnalysis(c.reply);
        EXPECT_EQ(analysis.summary, c.summary);
        EXPECT_EQ(analysis.icebreakers, c.icebreakers);
    }
}

} // namespace
} // namespace tessaly::features::profile
