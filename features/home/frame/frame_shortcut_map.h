#pragma once

#include "features/home/frame/veska_shortcuts.h"

#include <Qt>
#include <optional>

namespace tessaly::features::home {

// What a key binding of the desktop frame asks for.
enum class FrameShortcutIntent {
    focusSearch,
    focusComposer,
    nextRoom,
    previousRoom,
    newChat,
    toggleRoomInfo,
    toggleThreads,
    togglePinned,
    openSettings,
    uploadFile,
    startVoiceMessage,
    snipWithApp,
    snipWithoutApp,
    showShortcutsHelp,
};

struct FrameBinding {
    const VeskaShortcut* shortcut;
    FrameShortcutIntent intent;
};

// The bound entries of the catalogue: all but the two that act inside a room.
const QList<FrameBinding>& _shortcutMap();

// The binding a key press matches: its key and exactly the binding's
// modifiers, left and right alike; none when nothing matches.
std::optional<FrameShortcutIntent> frameIntentForKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace tessaly::features::home
