#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// Lets a view ask the chat room screen of a room to show one of its
// messages: the screen scrolls to it, or opens its thread at it.
class ChatJump : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // An empty thread root or search text counts as none.
    Q_INVOKABLE void request(const QString& roomId, const QString& eventId, const QString& threadRootId = {},
                             const QString& searchText = {});
};

} // namespace tessaly::features::chat
