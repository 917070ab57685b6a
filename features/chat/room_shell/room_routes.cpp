/*
 * Turns requests to leave the timeline into signals, with the framed flag choosing who is asked.
 * openPane and close return false when not framed, so the caller knows nothing was asked and can
 * act itself.
 */
#include "features/chat/room_shell/room_routes.h"

namespace tessaly::features::chat {

RoomRoutes::RoomRoutes(QObject* parent) : QObject(parent) {}

void RoomRoutes::setFramed(bool framed)
{
    if (framed == framed_)
        return;
    framed_ = framed;
    Q_EMIT framedChanged();
}

bool RoomRoutes::openPane(const QString& pane)
{
    if (!framed_)
        return false;
    Q_EMIT paneRequested(pane);
    return true;
}

void RoomRoutes::openThread(const QString& rootEventId, const QString& focusEventId, const QString& searchQuery)
{
    // The frame's signal carries just the root; focusEventId and searchQuery reach only the
    // screen's own thread view.
    if (framed_)
        Q_EMIT threadPaneRequested(rootEventId);
    else
        Q_EMIT threadViewRequested(rootEventId, focusEventId, searchQuery);
}

bool RoomRoutes::close()
{
    if (!framed_)
        return false;
    Q_EMIT closeRequested();
    return true;
}

void RoomRoutes::openArchive(int tab)
{
    Q_EMIT archiveRequested(tab);
}

void RoomRoutes::openThreadList(const QString& filter)
{
    Q_EMIT threadListRequested(filter);
}

void RoomRoutes::callBack(bool video)
{
    Q_EMIT callBackRequested(video);
}

} // namespace tessaly::features::chat
