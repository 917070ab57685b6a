#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/thread_state/thread_reply_notice.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

class ChatDetailController;

// The threads the room screen opens: one of its messages' threads, and the
// notice of replies that arrived in threads not open, shown for a while.
class RoomThreadNotice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The thread notice of a ChatDetailController.")
    // "" while there is no notice.
    Q_PROPERTY(QString noticeLabel READ noticeLabel NOTIFY noticeChanged)

public:
    static constexpr int kNoticeMs = 8000;

    explicit RoomThreadNotice(ChatDetailController& screen);

    QString noticeLabel() const;

    Q_INVOKABLE void open(const QString& rootEventId);
    // The thread of the notice's latest reply.
    Q_INVOKABLE void openNotice();
    Q_INVOKABLE void dismissNotice();

    // The replies among messages that previous lacked, by others, in threads not open.
    void noteReplies(const std::vector<core::TimelineMessage>& messages,
                     const std::vector<core::TimelineMessage>& previous, const QString& userId);
    // A thread only known by its id, at the reply to show.
    void requestUnloaded(const QString& rootEventId, const QString& focusEventId);

Q_SIGNALS:
    void noticeChanged();
    // The thread of that root: loaded in the room, or only known by its id
    // (then focusEventId names the reply to show).
    void threadRequested(const QString& rootEventId, bool rootLoaded, const QString& focusEventId);

private:
    ChatDetailController& screen_;
    std::optional<ThreadReplyNotice> notice_;
    QTimer noticeTimer_;
};

} // namespace tessaly::features::chat
