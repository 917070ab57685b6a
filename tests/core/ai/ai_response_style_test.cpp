/*
 * Tests the style block that is appended to a system prompt: a marker line with tone and length,
 * then one line of instructions. Applying a style writes or replaces the block, parsing reads the
 * style back and stripping removes it. The tests check that these agree with each other, so a
 * prompt can be restyled repeatedly without growing.
 */
#include "core/ai/ai_response_style.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

const QString kLead = QStringLiteral("Phong cách trả lời mặc định (trừ khi người dùng yêu cầu khác): ");

TEST(AIResponseStyleTest, TheBlockNamesTheStyleAndItsInstruction)
{
    const AIResponseStyle formalShort{AITone::formal, AILength::short_};
    // The block follows after one blank line. Tone and length each add a phrase, joined by "; "
    // and closed with a full stop.
    EXPECT_EQ(formalShort.applyTo(QStringLiteral("Prompt")),
              QStringLiteral("Prompt\n\n[veska-style tone=formal length=short]\n") + kLead
                  + QStringLiteral("giọng điệu trang trọng, chuẩn mực như văn bản hành chính; "
                                   "trả lời ngắn gọn, khoảng 2\u20134 câu."));
    // An empty prompt gets no blank line before the block, and a length left at auto adds no
    // phrase.
    EXPECT_EQ(AIResponseStyle{AITone::friendly}.applyTo(QString()),
              QStringLiteral("[veska-style tone=friendly length=auto]\n") + kLead
                  + QStringLiteral("giọng điệu thân thiện, ấm áp, gần gũi."));
    // Whitespace at the end of the prompt is cut before the block is added, so "P  \n" becomes
    // "P".
    EXPECT_EQ(AIResponseStyle{.length = AILength::detailed}.applyTo(QStringLiteral("P  \n")),
              QStringLiteral("P\n\n[veska-style tone=auto length=detailed]\n") + kLead
                  + QStringLiteral("trả lời chi tiết, đầy đủ, có thể chia mục."));
}

TEST(AIResponseStyleTest, ApplyingReplacesOrRemovesTheBlock)
{
    const QString casualShort = AIResponseStyle{AITone::casual, AILength::short_}.applyTo(QStringLiteral("Base"));
    const AIResponseStyle formalDetailed{AITone::formal, AILength::detailed};
    const QString replaced = formalDetailed.applyTo(casualShort);
    EXPECT_EQ(replaced, formalDetailed.applyTo(QStringLiteral("Base")));
    EXPECT_EQ(formalDetailed.applyTo(replaced), replaced);
    EXPECT_EQ(AIResponseStyle::parse(replaced), formalDetailed);
    // The default style writes no block, so applying it only removes the old one, even with blank
    // lines after it.
    EXPECT_EQ(AIResponseStyle().applyTo(casualShort + QStringLiteral("\n \n")), QStringLiteral("Base"));
    EXPECT_EQ(AIResponseStyle::parse(QStringLiteral("Base")), AIResponseStyle());
}

TEST(AIResponseStyleTest, ParsingTakesOnlyExactNamesFromABlockAtTheEnd)
{
    struct Case {
        QString prompt;
        AIResponseStyle style;
    };
    // An unknown name such as "huge", or "Formal" with a capital, reads as auto without spoiling
    // the other half. The block is the marker plus one line, with only whitespace after it; in the
    // last case "more" follows, so the marker counts as ordinary text.
    const Case cases[] = {
        {QStringLiteral("P\n[veska-style tone=formal length=huge]\nline"), {AITone::formal, AILength::auto_}},
        {QStringLiteral("P\n[veska-style tone=Formal length=medium]\nline"), {AITone::auto_, AILength::medium}},
        {QStringLiteral("[veska-style tone=casual length=short]\nline\n\t "), {AITone::casual, AILength::short_}},
        {QStringLiteral("P\n[veska-style tone=formal length=short]\nline\nmore"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt.toStdString());
        EXPECT_EQ(AIResponseStyle::parse(c.prompt), c.style);
    }
    // With no block at the end, strip() just cuts the trailing whitespace.
    const QString followed = QStringLiteral("P\n[veska-style tone=formal length=short]\nline\nmore  ");
    EXPECT_EQ(AIResponseStyle::strip(followed), QStringLiteral("P\n[veska-style tone=formal length=short]\nline\nmore"));
    // Stripping does not depend on known names: tone "a" and length "b" still form a block, and
    // the blank lines before it go too.
    EXPECT_EQ(AIResponseStyle::strip(QStringLiteral("P\n\n\n[veska-style tone=a length=b]\nx ")), QStringLiteral("P"));
}

TEST(AIResponseStyleTest, CopiesAndHashesFollowEquality)
{
    const AIResponseStyle style = AIResponseStyle().copyWith({.tone = AITone::professional});
    EXPECT_EQ(style, (AIResponseStyle{AITone::professional, AILength::auto_}));
    EXPECT_EQ(style.copyWith({.length = AILength::medium}).tone, AITone::professional);
    EXPECT_EQ(qHash(style), qHash(AIResponseStyle{AITone::professional}));
    EXPECT_NE(qHash(style), qHash(AIResponseStyle{AITone::formal}));
    // The underscore in auto_ and short_ avoids C++ keywords and is not part of the written name.
    EXPECT_EQ(aiToneName(AITone::auto_), QStringLiteral("auto"));
    EXPECT_EQ(aiLengthName(AILength::short_), QStringLiteral("short"));
}

} // namespace
} // namespace tessaly::core
