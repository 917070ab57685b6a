#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// Where the room screen's header, sheets and timeline lead out of the
// timeline. Framed, the desktop frame serves the room's panes (pinned,
// threads, search, room info), its threads and its closing; alone, the
// screen shows its own views instead. The room archive, the thread list and
// the call back are the screen's either way.
class RoomRoutes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set by the screen's controller from its embedding.
    Q_PROPERTY(bool framed READ framed WRITE setFramed NOTIFY framedChanged)

public:
    explicit RoomRoutes(QObject* parent = nullptr);

    bool framed() const { return framed_; }
    void setFramed(bool framed);

    // "pinned", "threads", "search" or "roomInfo" in the frame; false, with
    // nothing asked, when not framed.
    Q_INVOKABLE bool openPane(const QString& pane);
    // The frame's thread pane, else the screen's thread view at the reply
    // (focusEventId) with the search words that led there.
    Q_INVOKABLE void openThread(const QString& rootEventId, const QString& focusEventId, const QString& searchQuery);
    // The frame closes the room; false when not framed.
    Q_INVOKABLE bool close();
    // The room archive on one of its tabs (0 media, 1 files, 2 links, 3 polls, 4 tasks).
    Q_INVOKABLE void openArchive(int tab);
    // "all" or "unread" first.
    Q_INVOKABLE void openThreadList(const QString& filter);
    // A call card's call back, confirmed by the header first.
    Q_INVOKABLE void callBack(bool video);

Q_SIGNALS:
    void framedChanged();
    void paneRequested(const QString& pane);
    void threadPaneRequested(const QString& rootEventId);
    void threadViewRequested(const QString& rootEventId, const QString& focusEventId, const QString& searchQuery);
    void closeRequested();
    void archiveRequested(int tab);
    void threadListRequested(const QString& filter);
    void callBackRequested(bool video);

private:
    bool framed_ = false;
};

} // namespace tessaly::features::chat
