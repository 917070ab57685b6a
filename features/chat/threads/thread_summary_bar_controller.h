#pragma once

#include "features/chat/thread_state/thread_summary.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The bar under a thread's root in the timeline: the room's summary of the
// thread, or, until the summaries hold it, one made of the root's own fields.
class ThreadSummaryBarController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY sourceChanged)
    Q_PROPERTY(QString rootEventId MEMBER rootEventId_ NOTIFY sourceChanged)
    Q_PROPERTY(int replyCount READ replyCount NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName NOTIFY changed)
    Q_PROPERTY(QString senderAvatar READ senderAvatar NOTIFY changed)
    // The sender in bold, " : " only when both, then the preview; rich text.
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool unread READ unread NOTIFY changed)

public:
    explicit ThreadSummaryBarController(QObject* parent = nullptr);
    ThreadSummaryBarController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int replyCount() const { return summary_.replyCount; }
    QString senderName() const { return summary_.latestReplySenderName.value_or(QString()).trimmed(); }
    QString senderAvatar() const { return summary_.latestReplySenderAvatar.value_or(QString()); }
    QString line() const;
    bool unread() const { return summary_.readState == ThreadReadState::unread; }
    const ThreadSummary& summary() const { return summary_; }

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void sourceChanged();
    void changed();

private:
    void follow();
    void recompute();

    platform::ProviderContainer& providers_;
    platform::Subscription subscription_;
    QString roomId_;
    QString rootEventId_;
    ThreadSummary summary_;
    bool completed_ = false;
};

// The bar's text line of a summary: "<b>An</b> : xin chào", "<b>An</b>" or "xin chào".
QString threadSummaryLine(const ThreadSummary& summary);

} // namespace tessaly::features::chat
