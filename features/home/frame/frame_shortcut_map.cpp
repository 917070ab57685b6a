/*
 * Translates a key press into a frame intent by comparing it with a fixed table of shortcuts.
 * frameIntentForKey first normalises the key and modifiers, then walks the table, and matches
 * splits each shortcut into modifiers and one main key for the comparison. The table is built on
 * first use and is not changed afterwards.
 */
#include "features/home/frame/frame_shortcut_map.h"

#include <utility>

namespace tessaly::features::home {
namespace {

using Intent = FrameShortcutIntent;

Qt::KeyboardModifier modifierOf(int key)
{
    static const std::pair<int, Qt::KeyboardModifier> modifiers[] = {
        {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_Shift, Qt::ShiftModifier},
        {Qt::Key_Alt, Qt::AltModifier},
        {Qt::Key_Meta, Qt::MetaModifier},
    };
    for (const auto& [modifierKey, modifier] : modifiers)
        if (modifierKey == key)
            return modifier;
    return Qt::NoModifier;
}

bool matches(const VeskaShortcut& shortcut, int key, Qt::KeyboardModifiers modifiers)
{
    // A shortcut is expected to hold one non-modifier key, at any position; with several, the last
    // one would count.
    Qt::KeyboardModifiers wanted;
    int mainKey = 0;
    for (int part : shortcut.keys) {
        if (VeskaShortcut::_isModifier(part))
            wanted |= modifierOf(part);
        else
            mainKey = part;
    }
    // The modifiers must be equal, not merely included: Ctrl+Shift+K does not trigger a binding
    // for Ctrl+K.
    return key == mainKey && modifiers == wanted;
}

} // namespace

const QList<FrameBinding>& _shortcutMap()
{
    // The entries keep addresses, so the shortcuts must live as long as this list. The order
    // matters if two entries share a combination, as the first one wins.
    static const QList<FrameBinding> bindings{
        {&VeskaShortcuts::focusSearch(), Intent::focusSearch},
        {&VeskaShortcuts::focusComposer(), Intent::focusComposer},
        {&VeskaShortcuts::nextRoom(), Intent::nextRoom},
        {&VeskaShortcuts::previousRoom(), Intent::previousRoom},
        {&VeskaShortcuts::newChat(), Intent::newChat},
        {&VeskaShortcuts::toggleRoomInfo(), Intent::toggleRoomInfo},
        {&VeskaShortcuts::toggleThreads(), Intent::toggleThreads},
        {&VeskaShortcuts::togglePinned(), Intent::togglePinned},
        {&VeskaShortcuts::openSettings(), Intent::openSettings},
        {&VeskaShortcuts::uploadFile(), Intent::uploadFile},
        {&VeskaShortcuts::startVoiceMessage(), Intent::startVoiceMessage},
        {&VeskaShortcuts::snipWithApp(), Intent::snipWithApp},
        {&VeskaShortcuts::snipWithoutApp(), Intent::snipWithoutApp},
        {&VeskaShortcuts::showHelp(), Intent::showShortcutsHelp},
    };
    return bindings;
}

std::optional<FrameShortcutIntent> frameIntentForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other bits, such as the keypad flag, would break the exact comparison in matches.
    modifiers &= Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier;
    // With Shift held the slash key arrives as the question mark on most layouts.
    if (key == Qt::Key_Question && modifiers.testFlag(Qt::ShiftModifier))
        key = Qt::Key_Slash;
    for (const FrameBinding& binding : _shortcutMap())
        if (matches(*binding.shortcut, key, modifiers))
            return binding.intent;
    return std::nullopt;
}

} // namespace tessaly::features::home
