/*
 * Checks the keyboard shortcuts from two sides: the catalogue that the help shows, with its key
 * texts and groups, and the map that turns a pressed key and its modifiers into an intent. The two
 * are separate and do not cover the same set. The help leaves out its own shortcut, while the map
 * has it but lacks the two keys that work only inside a room.
 */
#include "features/home/frame/frame_shortcut_map.h"
#include "features/home/frame/veska_shortcuts.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

TEST(VeskaShortcuts, KeysReadModifiersFirstInTheirOrderWhateverOrderTheyWereGiven)
{
    struct Case {
        const VeskaShortcut& shortcut;
        const char* expected;
    };
    // These cover keys shown as symbols or short names, such as arrows, "Esc" and the comma,
    // besides plain letters.
    const Case cases[] = {
        {VeskaShortcuts::startVoiceMessage(), "Ctrl + Shift + M"},
        {VeskaShortcuts::snipWithoutApp(), "Ctrl + Alt + A"},
        {VeskaShortcuts::showHelp(), "Ctrl + Shift + /"},
        {VeskaShortcuts::nextRoom(), "Alt + ↓"},
        {VeskaShortcuts::previousRoom(), "Alt + ↑"},
        {VeskaShortcuts::markRoomRead(), "Esc"},
        {VeskaShortcuts::editLastMessage(), "↑"},
        {VeskaShortcuts::openSettings(), "Ctrl + ,"},
        {VeskaShortcuts::focusSearch(), "Ctrl + K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcut.id.toStdString());
        EXPECT_EQ(c.shortcut.displayKeys(), QString::fromUtf8(c.expected));
    }
    // The modifiers are given out of order and on both sides of the real key. They must come out
    // as Ctrl, Shift, Alt, Win, with the period last.
    const VeskaShortcut mixed{"x", "", "", "", {Qt::Key_Meta, Qt::Key_Period, Qt::Key_Alt, Qt::Key_Shift,
                                                Qt::Key_Control}};
    EXPECT_EQ(mixed.displayKeys(), QStringLiteral("Ctrl + Shift + Alt + Win + ."));
    // Return is shown under the name "Enter", and the modifier moves to the front although it was
    // given second.
    const VeskaShortcut enter{"y", "", "", "", {Qt::Key_Return, Qt::Key_Control}};
    EXPECT_EQ(enter.displayKeys(), QStringLiteral("Ctrl + Enter"));
}

TEST(VeskaShortcuts, TheHelpListsFifteenEntriesInFourGroupsWithoutItsOwnShortcut)
{
    const auto& all = VeskaShortcuts::all();
    ASSERT_EQ(all.size(), 15);
    // The list holds pointers, so this compares the identity of the shortcut objects, not their
    // contents.
    EXPECT_FALSE(all.contains(&VeskaShortcuts::showHelp()));

    const auto groups = VeskaShortcuts::grouped();
    // The count is checked fatally because the loop below indexes the expected table by the number
    // of groups found.
    ASSERT_EQ(groups.size(), 4u);
    // The order of groups and of ids within them is part of the check. The groups hold 5 + 5 + 3 +
    // 2 = 15 entries, so each listed shortcut has its place in one of them.
    const std::pair<QString, QStringList> expected[] = {
        {"Điều hướng", {"focus_search", "next_room", "previous_room", "new_chat", "open_settings"}},
        {"Soạn thảo", {"focus_composer", "upload_file", "start_voice", "snip_with_app", "snip_without_app"}},
        {"Bảng điều khiển", {"toggle_room_info", "toggle_threads", "toggle_pinned"}},
        {"Tin nhắn", {"edit_last", "mark_read"}},
    };
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].first, expected[i].first);
        QStringList ids;
        for (const VeskaShortcut* entry : groups[i].second)
            ids << entry->id;
        EXPECT_EQ(ids, expected[i].second);
    }
}

TEST(FrameShortcutMap, EachBoundCombinationGivesItsIntentAndNothingElseBinds)
{
    using I = FrameShortcutIntent;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<I> expected;
    };
    // Modifiers must match exactly: Ctrl+K binds, Ctrl+Shift+K does not. The keypad flag is the
    // exception and is ignored. Help is tried with two keys because Shift and slash together can
    // arrive as a question mark, depending on the keyboard layout.
    const Case cases[] = {
        {Qt::Key_K, ctrl, I::focusSearch},
        {Qt::Key_Slash, ctrl, I::focusComposer},
        {Qt::Key_Down, alt, I::nextRoom},
        {Qt::Key_Up, alt, I::previousRoom},
        {Qt::Key_N, alt, I::newChat},
        {Qt::Key_I, ctrl, I::toggleRoomInfo},
        {Qt::Key_T, alt, I::toggleThreads},
        {Qt::Key_P, alt, I::togglePinned},
        {Qt::Key_Comma, ctrl, I::openSettings},
        {Qt::Key_U, ctrl, I::uploadFile},
        {Qt::Key_M, ctrl | Qt::ShiftModifier, I::startVoiceMessage},
        {Qt::Key_S, ctrl | alt, I::snipWithApp},
        {Qt::Key_A, ctrl | alt, I::snipWithoutApp},
        {Qt::Key_Slash, ctrl | Qt::ShiftModifier, I::showShortcutsHelp},
        {Qt::Key_Question, ctrl | Qt::ShiftModifier, I::showShortcutsHelp},
        {Qt::Key_K, ctrl | Qt::KeypadModifier, I::focusSearch},
        // Not bound: the in-room keys, extra or missing modifiers.
        {Qt::Key_Up, Qt::NoModifier, std::nullopt},
        {Qt::Key_Escape, Qt::NoModifier, std::nullopt},
        {Qt::Key_K, Qt::NoModifier, std::nullopt},
        {Qt::Key_K, ctrl | Qt::ShiftModifier, std::nullopt},
        {Qt::Key_M, ctrl, std::nullopt},
        {Qt::Key_S, ctrl, std::nullopt},
        {Qt::Key_Down, ctrl, std::nullopt},
        {Qt::Key_I, ctrl | Qt::MetaModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        // The key and modifier numbers go into the trace, since the cases have no names to tell a
        // failure by.
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.modifiers.toInt());
        EXPECT_EQ(frameIntentForKey(c.key, c.modifiers), c.expected);
    }

    // Collecting the intents in a set removes repeats. With 14 bindings and 14 different intents,
    // no intent is bound twice. That is the 15 help entries without edit_last and mark_read, plus
    // the help itself.
    QSet<int> intents;
    for (const FrameBinding& binding : _shortcutMap())
        intents.insert(int(binding.intent));
    EXPECT_EQ(_shortcutMap().size(), 14);
    EXPECT_EQ(intents.size(), 14);
}

} // namespace
} // namespace tessaly::features::home
