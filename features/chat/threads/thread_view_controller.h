#pragma once

#include "core/rooms/media/media_send_intent.h"
#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/composer/text_editing_controller.h"
#include "features/chat/room_header/timeline_follower.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

class ComposerDraftSession;
class ThreadComposerAttachment;
class ThreadPendingMediaController;
struct ThreadMediaAttachment;

// One thread of a room: its root, every reply the app knows (the thread
// pages merged with the room timeline), older pages, the reply target, the
// text reply with its draft, media replies and their pending uploads, the
// message actions, the read marks and the reply it was opened at.
class ThreadViewController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("features/chat/threads/thread_composer_attachment.h")
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY threadChanged)
    Q_PROPERTY(QString rootEventId READ rootEventId WRITE setRootEventId NOTIFY threadChanged)
    Q_PROPERTY(QString targetEventId READ targetEventId WRITE setTargetEventId NOTIFY targetChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY targetChanged)
    Q_PROPERTY(QVariantList replies READ replies NOTIFY changed)
    Q_PROPERTY(QString replyCountText READ replyCountText NOTIFY changed)
    Q_PROPERTY(QVariantMap root READ root NOTIFY changed)
    Q_PROPERTY(bool hasRoot READ hasRoot NOTIFY changed)
    Q_PROPERTY(bool rootFailed READ rootFailed NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY changed)
    Q_PROPERTY(QString highlightedEventId READ highlightedEventId NOTIFY changed)
    // The search text while the located reply is highlighted.
    Q_PROPERTY(QString highlightQuery READ highlightQuery NOTIFY changed)
    // eventId, senderName, text, isMedia; empty without a target.
    Q_PROPERTY(QVariantMap replyTarget READ replyTarget NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    // The thread's unfinished uploads, oldest first: maps of rowKey, pending
    // (as a pending bubble reads it) and previewSource.
    Q_PROPERTY(QVariantList pendingUploads READ pendingUploads NOTIFY changed)

public:
    static constexpr int highlightMs = 1500;
    static constexpr int rebindIntervalMs = 400;
    static constexpr int rebindAttemptLimit = 25;

    explicit ThreadViewController(QObject* parent = nullptr);
    ThreadViewController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~ThreadViewController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString rootEventId() const { return rootEventId_; }
    void setRootEventId(const QString& rootEventId);
    QString targetEventId() const { return targetEventId_; }
    void setTargetEventId(const QString& eventId);
    QString searchQuery() const { return searchQuery_; }
    void setSearchQuery(const QString& query);
    QVariantList replies() const;
    QString replyCountText() const;
    QVariantMap root() const;
    bool hasRoot() const { return rootMessage().has_value(); }
    bool rootFailed() const { return rootFailed_; }
    bool loading() const { return loading_; }
    bool hasOlder() const;
    QString highlightedEventId() const { return highlighted_; }
    QString highlightQuery() const;
    QVariantMap replyTarget() const;
    QString hintText() const;
    QString composerText() const { return composer_.text(); }
    void setComposerText(const QString& text);
    bool sending() const { return sending_ > 0; }
    QVariantList pendingUploads() const;

    // The merged replies, oldest first with unconfirmed ones last.
    std::vector<core::TimelineMessage> currentReplies() const;
    std::optional<core::TimelineMessage> rootMessage() const;
    ComposerDraftSession* draftSession() const { return draft_.get(); }
    ThreadPendingMediaController* pendingMedia() const { return pendingMedia_.get(); }
    void setDraftTimeLimitForTesting(std::chrono::milliseconds limit) { draftTimeLimit_ = limit; }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void loadOlder();
    // The first page again, after the root could not be fetched.
    Q_INVOKABLE void retryRoot();
    // Only a reply the server confirmed can be quoted.
    Q_INVOKABLE void setReply(const QString& eventId);
    Q_INVOKABLE void clearReply();
    // Sends the trimmed text, quoting the reply target, or the composer's
    // attachment with the text as its caption; nothing without either.
    Q_INVOKABLE void send(const QString& text, ThreadComposerAttachment* attachment = nullptr);
    Q_INVOKABLE void retryUpload(const QString& rowKey);
    Q_INVOKABLE void cancelUpload(const QString& rowKey);
    Q_INVOKABLE void react(const QString& eventId, const QString& key);
    // canRecall, pinned, copyLabel ("" when there is nothing to copy).
    Q_INVOKABLE QVariantMap messageActions(const QString& eventId) const;
    Q_INVOKABLE void togglePin(const QString& eventId);
    Q_INVOKABLE void recall(const QString& eventId);
    Q_INVOKABLE void copy(const QString& eventId);
    // Saved from the event's mxc:// attachment through the homeserver's media
    // (decrypted in an encrypted room) under a safe name; never from an address
    // or a path the event names. The messenger around context tells how it went.
    Q_INVOKABLE void downloadAttachment(const QString& eventId, const QString& fileName, QObject* context);
    // Whether Enter with these modifiers sends, as the user's preference says now.
    Q_INVOKABLE bool enterSends(int modifiers) const;
    // The newest reply the list has laid out, "" when none; marks the thread read up to it.
    Q_INVOKABLE void markRead(const QString& newestLaidOutEventId, bool atEnd);

Q_SIGNALS:
    void threadChanged();
    void targetChanged();
    void changed();
    void composerTextChanged();
    // tone: "plain", "success", "error", "info" or "neutral".
    void feedback(const QString& text, int durationMs, const QString& tone);
    void scrollToEndRequested();
    void scrollToEventRequested(const QString& eventId);
    void composerFocusRequested();
    // The list should say which reply it shows last, for the read marks.
    void readMarkRequested();

private:
    int sessionGeneration() const;
    std::optional<core::TimelineMessage> findMessage(const QString& eventId) const;
    void openThread();
    void closeThread();
    void bindDraft();
    void loadPage(bool older);
    void locateTarget();
    void clearHighlight();
    void onTimeline();
    // Another user signed in: a locate in flight and a highlight end.
    void onUserChanged();
    QCoro::Task<void> sendReply(QString text, std::optional<core::TimelineMessage> target,
                                QPointer<ThreadComposerAttachment> attachment);
    QCoro::Task<void> enqueueMedia(ThreadMediaAttachment attachment, QString caption);
    bool mediaSessionCurrent() const;
    void openPendingMedia();
    void closePendingMedia();
    void scheduleQueueRebind();

    platform::ProviderContainer& providers_;
    TimelineFollower timeline_;
    TextEditingController composer_;
    std::unique_ptr<ComposerDraftSession> draft_;
    std::unique_ptr<ThreadPendingMediaController> pendingMedia_;
    std::optional<core::MediaSendIntent> mediaIntent_;
    platform::Subscription userSubscription_;
    std::optional<QString> userId_;
    QTimer rebindTimer_;
    int rebindAttempts_ = 0;
    std::chrono::milliseconds draftTimeLimit_;
    QString roomId_;
    QString rootEventId_;
    QString targetEventId_;
    QString searchQuery_;
    QString openRoomId_;
    QString openRootId_;
    std::optional<core::TimelineMessage> replyTarget_;
    QString highlighted_;
    QTimer highlightTimer_;
    int locateGeneration_ = 0;
    int navigationSession_ = 0;
    int composerEdits_ = 0;
    int sending_ = 0;
    bool loading_ = false;
    bool rootFailed_ = false;
    bool targetLocated_ = false;
    bool completed_ = false;
};

} // namespace tessaly::features::chat
