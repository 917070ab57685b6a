#pragma once

#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace tessaly::features::home {

// One keyboard shortcut of the desktop app: what it does and the keys held
// together for it (Qt key codes, the modifiers among them as Key_Control,
// Key_Shift, Key_Alt and Key_Meta).
struct VeskaShortcut {
    QString id;
    QString title;
    QString description;
    QString group;
    QList<int> keys;

    // The key labels, modifiers first, joined by " + ".
    QString displayKeys() const;

    static bool _isModifier(int key);
    static QString _keyLabel(int key);
};

// The shortcut catalogue.
struct VeskaShortcuts {
    static const VeskaShortcut& focusSearch();
    static const VeskaShortcut& focusComposer();
    static const VeskaShortcut& nextRoom();
    static const VeskaShortcut& previousRoom();
    static const VeskaShortcut& newChat();
    static const VeskaShortcut& toggleRoomInfo();
    static const VeskaShortcut& toggleThreads();
    static const VeskaShortcut& togglePinned();
    static const VeskaShortcut& openSettings();
    static const VeskaShortcut& uploadFile();
    static const VeskaShortcut& startVoiceMessage();
    static const VeskaShortcut& snipWithApp();
    static const VeskaShortcut& snipWithoutApp();
    static const VeskaShortcut& editLastMessage();
    static const VeskaShortcut& markRoomRead();
    static const VeskaShortcut& showHelp();

    // The entries the help lists: every one but showHelp.
    static const QList<const VeskaShortcut*>& all();
    // The entries of all() by group, groups in the order they first occur.
    static std::vector<std::pair<QString, QList<const VeskaShortcut*>>> grouped();
};

} // namespace tessaly::features::home
