/*
 * Checks the composer's editing helpers, which take a text value and return a new one without
 * touching a controller: emoticon replacement, Markdown markers, line prefixes, insertion and
 * mentions, besides the rule for when Enter sends. Most tests run a table of inputs and expected
 * results. Positions count UTF-16 units, so an emoji such as 😊 moves the caret by two. A selection
 * of -1, -1 stands for no caret at all, and the helpers tested with it add at the end of the text.
 */
#include "features/chat/composer/composer_editing.h"
#include "features/chat/composer/emoticons.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

// The range is taken as given: tests pass a start after the end, an end past the text, or -1 for
// both.
TextEditingValue valueOf(const QString& text, int start, int end)
{
    TextEditingValue value;
    value.text = text;
    value.selection = {start, end};
    return value;
}

TextEditingValue caretAt(const QString& text, int caret)
{
    return valueOf(text, caret, caret);
}

TEST(EmoticonsTest, TheTableHoldsItsEntriesInOrderAndEachKeyTurnsIntoItsEmoji)
{
    const auto& table = emoticonTable();
    // An assertion and not an expectation, since front() and back() below need a table with
    // entries. Adding an emoticon means changing this number.
    ASSERT_EQ(table.size(), 55u);
    EXPECT_EQ(table.front().first, QStringLiteral(":d"));
    EXPECT_EQ(table.back().first, QStringLiteral(":hug:"));
    // Each key is processed as a whole text of its own, so a key that another entry partly matched
    // first would show up here.
    for (const auto& [key, emoji] : table)
        EXPECT_EQ(processAllEmoticons(key), emoji) << key.toStdString();
}

TEST(EmoticonsTest, ShortcodesGoAnywhereOtherEmoticonsOnlyWhereTheyStandAlone)
{
    // A shortcode such as :fire: is replaced even inside a word, while ":)" between two letters
    // stays. The start and end of the text, a space and a line break all count as standing alone.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {":)", "😊"},
        {"a:)b", "a:)b"},
        {"x:fire:y", "x🔥y"},
        {"(Y)", "👍"},
        {"(yes)", "(yes)"},
        {":) :)", "😊 :)"},
        {"hi :) there", "hi 😊 there"},
        {"<3 and :heart:", "\u2764\uFE0F and \u2764\uFE0F"},
        {"8-) cool", "😎 cool"},
        {":-) x", "😊 x"},
        {"", ""},
        {"line\n:D", "line\n😀"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(processAllEmoticons(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Only an emoticon that ends at the caret is replaced, and the caret moves by the difference in
// length. For "x:fire:" six characters become two units, so it goes from 7 to 3.
TEST(EmoticonsTest, TypingReplacesTheEmoticonJustBeforeTheCaret)
{
    const struct {
        const char* text;
        int caret;
        // Null means that no replacement is expected, and outCaret is then not read.
        const char* out;
        int outCaret;
    } cases[] = {
        {"hello :) ", 9, "hello 😊 ", 9},
        {"x:fire:", 7, "x🔥", 3},
        {"8) ", 3, "😎 ", 3},
        {"ok <3 ", 6, "ok \u2764\uFE0F ", 6},
        // Only the text before the caret counts: ":) " in the middle of the text.
        {"a :) b ", 5, "a 😊 b ", 5},
        {"a :) b ", 7, nullptr, 0},
        // A form needs its single space; anything else stays.
        {":)  ", 4, nullptr, 0},
        {"hi :", 4, nullptr, 0},
        {":) ", 0, nullptr, 0},
        {":) ", 9, nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::optional<TextEditingValue> out = replaceTypedEmoticon(caretAt(QString::fromUtf8(c.text), c.caret));
        if (!c.out) {
            EXPECT_FALSE(out) << c.text << " at " << c.caret;
            continue;
        }
        // Stops the test here on a missing result, because the lines below dereference it.
        ASSERT_TRUE(out) << c.text;
        EXPECT_EQ(out->text, QString::fromUtf8(c.out)) << c.text;
        EXPECT_EQ(out->selection, TextRange::collapsed(c.outCaret)) << c.text;
    }
    // Looks at the last character: a space, a colon or a line break can complete an emoticon. A
    // closing bracket cannot, since ":)" is replaced only once the space after it is typed.
    EXPECT_TRUE(mayEndTypedEmoticon(QStringLiteral("a ")));
    EXPECT_TRUE(mayEndTypedEmoticon(QStringLiteral("a:")));
    EXPECT_TRUE(mayEndTypedEmoticon(QStringLiteral("a\n")));
    EXPECT_FALSE(mayEndTypedEmoticon(QStringLiteral(":)")));
}

// Without a selection the markers go to the end of the text, wherever the caret is, and the caret
// lands between them: "abc" with two asterisks on each side gives 3 + 2 = 5. A selection is
// wrapped and stays selected, and one made backwards, 2 to 1, is put in order first.
TEST(ComposerEditingTest, MarkdownWrapsTheSelectionOrAppendsTheMarkersAtTheEnd)
{
    const struct {
        TextEditingValue before;
        const char* prefix;
        const char* suffix;
        TextEditingValue after;
    } cases[] = {
        {caretAt("abc", 1), "**", "**", caretAt("abc****", 5)},
        {valueOf("abc", -1, -1), "*", "*", caretAt("abc**", 4)},
        {valueOf("abc", 1, 2), "**", "**", valueOf("a**b**c", 3, 4)},
        {valueOf("abc", 2, 1), "~~", "~~", valueOf("a~~b~~c", 3, 4)},
        {valueOf("x", 0, 1), "[", "](https://)", valueOf("[x](https://)", 1, 2)},
        {caretAt("", 0), "```\n", "\n```", caretAt("```\n\n```", 4)},
    };
    for (const auto& c : cases) {
        const TextEditingValue out = applyMarkdownFormatting(c.before, QString::fromUtf8(c.prefix), QString::fromUtf8(c.suffix));
        EXPECT_EQ(out.text, c.after.text) << c.before.text.toStdString();
        EXPECT_EQ(out.selection, c.after.selection) << c.before.text.toStdString();
    }
}

// A caret at the end of a single line with text opens a new line, so "abc" becomes "abc", a line
// break and "- ", with the caret at 3 + 1 + 2 = 6. In every other case the prefix goes to the
// start of the caret's line, and a blank line counts as empty.
TEST(ComposerEditingTest, ALinePrefixStartsTheCaretsLineOrANewLineAtTheEndOfASingleLine)
{
    const struct {
        TextEditingValue before;
        TextEditingValue after;
    } cases[] = {
        {caretAt("abc", 3), caretAt("abc\n- ", 6)},
        {caretAt("abc", 1), caretAt("- abc", 3)},
        {caretAt("a\nb", 3), caretAt("a\n- b", 5)},
        {caretAt("a\nb", 2), caretAt("a\n- b", 4)},
        {caretAt("", 0), caretAt("- ", 2)},
        {caretAt("   ", 3), caretAt("-    ", 5)},
        {valueOf("abc", -1, -1), caretAt("abc\n- ", 6)},
    };
    for (const auto& c : cases) {
        const TextEditingValue out = applyLinePrefix(c.before, QStringLiteral("- "));
        EXPECT_EQ(out.text, c.after.text) << c.before.text.toStdString();
        EXPECT_EQ(out.selection, c.after.selection) << c.before.text.toStdString();
    }
}

// The end of a selection is limited to the text: 1 to 9 in "ab" replaces just the "b". The caret
// follows the inserted emoji, here at 1 + 2 = 3.
TEST(ComposerEditingTest, InsertingReplacesTheClampedSelectionOrAppends)
{
    const struct {
        TextEditingValue before;
        TextEditingValue after;
    } cases[] = {
        {caretAt("ab", 1), caretAt("a😀b", 3)},
        {valueOf("abcd", 1, 3), caretAt("a😀d", 3)},
        {valueOf("ab", 1, 9), caretAt("a😀", 3)},
        {valueOf("ab", -1, -1), caretAt("ab😀", 4)},
    };
    for (const auto& c : cases) {
        const TextEditingValue out = insertAtSelection(c.before, QStringLiteral("😀"));
        EXPECT_EQ(out.text, c.after.text);
        EXPECT_EQ(out.selection, c.after.selection);
    }
    // Three picks in a row land in order at the caret.
    TextEditingValue value = caretAt("[]", 1);
    // Each result is the next input, so a caret left in front of the new emoji would reverse the
    // order.
    for (const char* emoji : {"😀", "🔥", "👍"})
        value = insertAtSelection(value, QString::fromUtf8(emoji));
    EXPECT_EQ(value.text, QStringLiteral("[😀🔥👍]"));
}

// The preference swaps plain Enter and Ctrl+Enter. Meta alone sends either way, Shift or Alt stops
// the send in each combination listed, and the keypad flag is ignored.
TEST(ComposerEditingTest, EnterSendsByTheModifiersAndTheCtrlEnterPreference)
{
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool sendsByDefault;
        bool sendsWithCtrlEnter;
    } cases[] = {
        {Qt::NoModifier, true, false},
        {Qt::ShiftModifier, false, false},
        {Qt::ControlModifier, false, true},
        {Qt::AltModifier, false, false},
        {Qt::MetaModifier, true, true},
        {Qt::ControlModifier | Qt::ShiftModifier, false, false},
        {Qt::MetaModifier | Qt::AltModifier, false, false},
        {Qt::KeypadModifier, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(enterSends(c.modifiers, false), c.sendsByDefault) << c.modifiers.toInt();
        EXPECT_EQ(enterSends(c.modifiers, true), c.sendsWithCtrlEnter) << c.modifiers.toInt();
    }
}

// An empty user id marks the entry for the whole room, which is called "all" even without a
// display name. For a person, a name of spaces falls back to the id.
TEST(MentionEditingTest, TheNameOfACandidateIsTheRoomKeywordItsTrimmedNameOrItsId)
{
    const struct {
        core::MentionCandidate candidate;
        const char* name;
    } cases[] = {
        {{QString(), QStringLiteral("all")}, "all"},
        {{QString(), QString()}, "all"},
        {{QStringLiteral("@an:hs"), QStringLiteral("  An  ")}, "An"},
        {{QStringLiteral("@an:hs"), QStringLiteral("   ")}, "@an:hs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mentionNameFor(c.candidate), QString::fromUtf8(c.name));
}

// The anchor is the index of the at sign. From 3, the sign and the two letters of the query are
// replaced by "@Anh" and a space, so the caret is at 3 + 4 + 1 = 8. The space that was already
// there stays, hence two in a row.
TEST(MentionEditingTest, AChosenNameTakesThePlaceOfTheTypedQueryAndKeepsTheRest)
{
    MentionSuggestionState state;
    state.isOpen = true;
    state.anchorIndex = 3;
    state.query = QStringLiteral("an");
    const TextEditingValue out = insertMention(caretAt("hi @an there", 6), state, QStringLiteral("Anh"));
    EXPECT_EQ(out.text, QStringLiteral("hi @Anh  there"));
    EXPECT_EQ(out.selection, TextRange::collapsed(8));
    EXPECT_EQ(insertMention(caretAt("@an", 3), state, QString()).text, QStringLiteral("@an")) << "an empty name changes nothing";
}

// The room entry, with its empty id, comes first, and it is offered with three participants but
// not with two. It is filtered like the others: "a" and "here" find it, "bi" does not.
TEST(MentionEditingTest, TheListOpensForAnAtWordAndOffersTheRoomEntryInLargerRooms)
{
    const std::vector<core::MentionCandidate> three = {{QStringLiteral("@an:hs"), QStringLiteral("An")},
                                                       {QStringLiteral("@binh:hs"), QStringLiteral("Bình")},
                                                       {QStringLiteral("@chi:hs"), QStringLiteral("Chi")}};
    const std::vector<core::MentionCandidate> two(three.begin(), three.begin() + 2);
    const struct {
        TextEditingValue value;
        const std::vector<core::MentionCandidate>* participants;
        bool open;
        std::vector<QString> ids;
        // Stays at 0 for "@zz", where a mention was begun but nobody matches. It is -1 where there
        // is no mention to complete: an at sign inside a word, a space after the query, or a
        // selected range.
        int anchor;
    } cases[] = {
        {caretAt("@", 1), &three, true, {QString(), "@an:hs", "@binh:hs", "@chi:hs"}, 0},
        {caretAt("hi @a", 5), &three, true, {QString(), "@an:hs"}, 3},
        {caretAt("hi @a", 5), &two, true, {"@an:hs"}, 3},
        {caretAt("@bi", 3), &three, true, {"@binh:hs"}, 0},
        {caretAt("@here", 5), &three, true, {QString()}, 0},
        {caretAt("mail@an", 7), &three, false, {}, -1},
        {caretAt("@an x", 5), &three, false, {}, -1},
        {caretAt("@zz", 3), &three, false, {}, 0},
        {valueOf("@an", 0, 3), &three, false, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.text.toStdString());
        const MentionSuggestionState state = mentionStateFor(c.value, MentionSuggestionState(), *c.participants);
        EXPECT_EQ(state.isOpen, c.open);
        EXPECT_EQ(state.selectedIndex, 0);
        std::vector<QString> ids;
        // Candidates are collected for an open list only, so the closed cases compare with an
        // empty list whatever the state holds.
        if (state.isOpen)
            for (const auto& candidate : state.candidates)
                ids.push_back(candidate.userId);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(state.anchorIndex, c.anchor);
    }
}

} // namespace
} // namespace tessaly::features::chat
