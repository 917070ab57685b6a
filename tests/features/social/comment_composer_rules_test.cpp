/*
 * Pins down the text rules behind a comment field: when an "@" opens a name search, how a picked
 * name, an emoji or a mention sign changes the text, which keys send, and what an uploaded picture
 * is called. The functions are called directly with plain values, so no window or server takes
 * part. Positions are QString indexes, which count UTF-16 units. An edit comes back as the new
 * text together with the cursor to set.
 */
#include "features/social/widgets/comment_composer_rules.h"

#include <gtest/gtest.h>

namespace tessaly::features::social::comment_composer {
namespace {

using namespace Qt::StringLiterals;

TEST(CommentMentionTrigger, OpensOnlyForAnAtAfterWhiteSpaceUpToTwentyFiveCharacters)
{
    // Sits exactly on the length limit: in " @" plus these 25 letters the cursor is at 27 and the
    // query still counts, while one more letter, with the cursor at 28, closes the trigger.
    const QString long25 = QString(25, u'a');
    struct Case {
        QString text;
        int cursor;
        std::optional<QString> query;
        int start;
    };
    const Case cases[] = {
        {u"@"_s, 1, u""_s, 0},
        {u"Chào @la"_s, 8, u"la"_s, 5},
        {u"Chào\n@Lan"_s, 9, u"Lan"_s, 5},
        {u"Chào @lan anh"_s, 9, u"lan"_s, 5},   // the cursor inside, before the space
        {u"Chào @Đức"_s, 9, u"Đức"_s, 5},       // letters beyond ASCII
        {u"mail@la"_s, 7, std::nullopt, -1},     // right after a letter
        {u"Chào @la "_s, 9, std::nullopt, -1},   // a space closes it
        {u"@a@b"_s, 4, std::nullopt, -1},
        {u" @"_s + long25, 27, long25, 1},
        {u" @"_s + long25 + u"b"_s, 28, std::nullopt, -1}, // the 26th character
        {u"Chào @la"_s, 0, std::nullopt, -1},
        {u"Chào @la"_s, 9, std::nullopt, -1},    // beyond the text
        {u""_s, 0, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        const std::optional<MentionTrigger> found = mentionTriggerAt(c.text, c.cursor);
        // Has to stop the test on a mismatch, since the checks below read both optionals.
        ASSERT_EQ(found.has_value(), c.query.has_value()) << c.text.toStdString() << " @" << c.cursor;
        if (found) {
            EXPECT_EQ(found->query, *c.query) << c.text.toStdString();
            EXPECT_EQ(found->start, c.start) << c.text.toStdString();
        }
    }
}

TEST(CommentMentionTrigger, AChosenNameReplacesTheAtAndTheQuery)
{
    struct Case {
        QString text;
        int start;
        int cursor;
        std::optional<QString> result;
        int resultCursor;
    };
    // The name goes in with its "@" and a trailing space: 5 characters before it plus the 9 of
    // "@Lan Anh " put the cursor at 14. Text after the cursor stays, hence the two spaces in the
    // second case. A start at the text's end (8 of 8) or below 0 gives no edit.
    const Case cases[] = {
        {u"Chào @la"_s, 5, 8, u"Chào @Lan Anh "_s, 14},
        {u"@la và bạn"_s, 0, 3, u"@Lan Anh  và bạn"_s, 9},
        // A cursor before the "@" takes only the "@".
        {u"Chào @la"_s, 5, 2, u"Chào @Lan Anh la"_s, 14},
        {u"Chào @la"_s, 8, 8, std::nullopt, 0},
        {u"Chào @la"_s, -1, 8, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const std::optional<TextEdit> edit = applyMention(c.text, c.start, c.cursor, u"Lan Anh"_s);
        ASSERT_EQ(edit.has_value(), c.result.has_value()) << c.text.toStdString();
        if (edit) {
            EXPECT_EQ(edit->text, *c.result);
            EXPECT_EQ(edit->cursor, c.resultCursor) << c.text.toStdString();
        }
    }
}

TEST(CommentComposerEdits, EmojiGoesInPlaceOfTheSelectionAndTheMentionSignAtTheEnd)
{
    EXPECT_EQ(insertText(u"ab cd"_s, 2, 2, u"🔥"_s).text, u"ab🔥 cd"_s);
    // The emoji takes two UTF-16 units, so the cursor moves from 2 to 4, not to 3.
    EXPECT_EQ(insertText(u"ab cd"_s, 2, 2, u"🔥"_s).cursor, 2 + QString(u"🔥"_s).size());
    EXPECT_EQ(insertText(u"ab cd"_s, 3, 5, u"👍"_s).text, u"ab 👍"_s);
    // A selection made backwards, 5 to 3, replaces the same characters as 3 to 5.
    EXPECT_EQ(insertText(u"ab cd"_s, 5, 3, u"👍"_s).text, u"ab 👍"_s);
    EXPECT_EQ(insertText(u"ab"_s, -1, -1, u"✨"_s).text, u"ab✨"_s);

    EXPECT_EQ(appendMentionSign(u""_s).text, u"@"_s);
    // A space goes before the sign unless the text is empty or already ends in one, because an "@"
    // right after a letter would not open the trigger.
    EXPECT_EQ(appendMentionSign(u"Chào"_s).text, u"Chào @"_s);
    EXPECT_EQ(appendMentionSign(u"Chào "_s).text, u"Chào @"_s);
    EXPECT_EQ(appendMentionSign(u"Chào"_s).cursor, 6);
}

TEST(CommentComposerKeys, EnterSendsAndShiftEnterBreaksTheLine)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool sends;
    };
    // Shift wins even when the keypad flag is set with it; Control or the keypad flag alone still
    // sends.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, true},
        {Qt::Key_Enter, Qt::KeypadModifier, true},
        {Qt::Key_Return, Qt::ControlModifier, true},
        {Qt::Key_Return, Qt::ShiftModifier, false},
        {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSendKey(c.key, c.modifiers), c.sends) << c.key << " " << int(c.modifiers);
}

TEST(CommentUploadName, APictureWithoutAUsableNameIsNamedByTheTime)
{
    const qint64 now = 1766000000123;
    // Outer spaces are trimmed before the name is judged, so a blank one counts as missing. A
    // blob: address also gives way to a name built from the time passed in.
    const std::pair<QString, QString> cases[] = {
        {u"team.png"_s, u"team.png"_s},
        {u"  ảnh họp.jpg "_s, u"ảnh họp.jpg"_s},
        {u"pasted_1766000000000.jpg"_s, u"pasted_1766000000000.jpg"_s},
        {u""_s, u"comment_1766000000123.png"_s},
        {u"   "_s, u"comment_1766000000123.png"_s},
        {u"blob:https://web.example/4f1c"_s, u"comment_1766000000123.png"_s},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(uploadNameFor(name, now), expected) << name.toStdString();
}

} // namespace
} // namespace tessaly::features::social::comment_composer
