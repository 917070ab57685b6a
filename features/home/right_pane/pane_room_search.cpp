/*
 * Moves the search to another room by announcing the new id first and then emptying the text, each
 * only on a real change.
 */
#include "features/home/right_pane/pane_room_search.h"

namespace tessaly::features::chat {

void PaneRoomSearch::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    setText(QString());
}

void PaneRoomSearch::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    Q_EMIT textChanged();
}

} // namespace tessaly::features::chat
