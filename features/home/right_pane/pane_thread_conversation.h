#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/message_actions/menu_repeat_guard.h"
#include "features/chat/room_header/timeline_follower.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

class PaneThreadList;

// Where the message menu of the pane opens, in overlay coordinates: under
// the anchor, or above it when there is room above and not below.
QPointF paneMessageMenuPosition(const QRectF& anchor, const QSizeF& overlay, bool withRecall);

// The thread open in the desktop pane's threads tab: its root (from the
// room timeline, the room service's cache, else the raw root of the list's
// pages), every reply as its own row (the cache with the timeline's copies
// over it), the first reply page once per thread and room visit, older
// pages, and what the message menu offers.
class PaneThreadConversation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of PaneThreads")
    Q_PROPERTY(bool hasRoot READ hasRoot NOTIFY changed)
    // eventId, senderId, senderName, senderAvatar, isMe, timeText, kind
    // ("image" or "text"), text, mediaWidth, mediaHeight, reactions.
    Q_PROPERTY(QVariantMap root READ root NOTIFY changed)
    Q_PROPERTY(QString dateHeader READ dateHeader NOTIFY changed)
    Q_PROPERTY(QString replyCountText READ replyCountText NOTIFY changed)
    // As the root, with senderStatus, status, seen, canRetry, fileName and
    // mediaIcon; kind is also "file".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool rootFailed READ rootFailed NOTIFY changed)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;

    PaneThreadConversation(platform::ProviderContainer& providers, const PaneThreadList& list,
                           std::function<int()> composerGeneration, QObject* parent = nullptr);

    bool hasRoot() const { return rootMessage().has_value(); }
    QVariantMap root() const;
    QString dateHeader() const;
    QString replyCountText() const;
    QVariantList rows() const;
    bool loading() const { return loading_; }
    bool rootFailed() const { return failedRoots_.contains(rootId_) && !loading_; }
    bool hasOlder() const;

    std::optional<core::TimelineMessage> rootMessage() const;
    std::vector<core::TimelineMessage> replies() const;
    std::optional<core::TimelineMessage> findMessage(const QString& eventId) const;
    const core::TimelineState* timelineState() const { return timeline_.state(); }
    void setLanguage(const QString& language);
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Another room: every load starts afresh and results of the old room are dropped.
    void setRoom(const QString& roomId);
    // The thread on view ("" for none).
    void setRoot(const QString& rootId);
    // The first reply page of the thread, once per room visit.
    void ensureRepliesLoaded(const QString& rootId);

    Q_INVOKABLE void retryReplies();
    Q_INVOKABLE void loadOlder();
    // canReply, canRecall, pinned, copyLabel ("" for nothing to copy),
    // canCreateTask, body; empty for an unknown message.
    Q_INVOKABLE QVariantMap messageActions(const QString& eventId) const;
    // False within 400 ms of the last opening (by the conversation's clock): one click opens one menu.
    Q_INVOKABLE bool claimMenu() { return menuGuard_.claim(); }
    Q_INVOKABLE QPointF menuPosition(const QRectF& anchor, const QSizeF& overlay, bool withRecall) const
    {
        return paneMessageMenuPosition(anchor, overlay, withRecall);
    }
    Q_INVOKABLE void togglePin(const QString& eventId);
    Q_INVOKABLE void recall(const QString& eventId);
    Q_INVOKABLE void copy(const QString& eventId);
    // The list is at its end: new replies count as read.
    Q_INVOKABLE void refreshReceipt();

Q_SIGNALS:
    void changed();
    // A settled timeline state arrived; the view answers with refreshReceipt when at its end.
    void timelineSettled();
    void toast(const QString& text);

private:
    int sessionGeneration() const;
    std::optional<core::TimelineMessage> rawRoot() const;
    QVariantMap messageRow(const core::TimelineMessage& message, bool isRoot, const QDateTime& now) const;
    void onTimeline();

    platform::ProviderContainer& providers_;
    const PaneThreadList& list_;
    std::function<int()> composerGeneration_;
    Clock clock_ = [] { return QDateTime::currentDateTime(); };
    QString language_ = QStringLiteral("vi");
    TimelineFollower timeline_;
    QString roomId_;
    QString rootId_;
    QSet<QString> requestedRoots_;
    QSet<QString> failedRoots_;
    bool loading_ = false;
    int generation_ = 0;
    MenuRepeatGuard menuGuard_;
};

} // namespace tessaly::features::chat
