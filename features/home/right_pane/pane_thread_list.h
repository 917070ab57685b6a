#pragma once

#include "features/chat/thread_state/thread_summary.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "features/chat/threads/thread_list_rules.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// One row of the pane's thread list: the thread list's row, with the
// latest reply's sender and whether the root's sender is gone.
struct PaneThreadItem {
    ThreadInfo thread;
    QString latestSenderName;
    QString latestSenderAvatar;
    bool isSenderInactive = false;
};

// The threads with replies, the summary's read state and latest reply over
// the projection's, kept by the filter ("all", "unread" or "my"), newest
// activity first.
std::vector<PaneThreadItem> paneThreadItems(const ThreadProjections& projections,
                                            const std::vector<ThreadSummary>& summaries, const QString& filter);

// The thread list of the desktop pane's threads tab: pages of the room's
// thread roots fetched into the room service's caches, kept per filter key
// ("unread" shares the pages of "all") and restored when the filter comes
// back; the rows come from the room's thread projections and summaries.
class PaneThreadList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of PaneThreads")
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(bool roomKnown READ roomKnown NOTIFY changed)
    // The thread list's row keys (threadRowMap) with latestSenderName,
    // latestSenderAvatar and isSenderInactive.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool showsLoadMore READ showsLoadMore NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptySubtitle READ emptySubtitle NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;
    using ShownCheck = std::function<bool()>;
    using Json = nlohmann::ordered_json;

    // tabShown says whether the pane shows the threads tab; pages load only then.
    PaneThreadList(platform::ProviderContainer& providers, ShownCheck tabShown, QObject* parent = nullptr);

    QString filter() const { return filter_; }
    bool roomKnown() const;
    QVariantList rows() const;
    int unreadCount() const;
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool showsLoadMore() const { return hasMore_ && nextBatch_.has_value(); }
    QString emptyTitle() const;
    QString emptySubtitle() const;

    // The loaded roots of the current filter key, in server order.
    const std::vector<Json>& rootEvents() const { return rootEvents_; }
    std::vector<PaneThreadItem> items() const;
    void setLanguage(const QString& language);
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Another room: every page and filter starts afresh; nothing is fetched.
    void setRoom(const QString& roomId);
    // The tab came into view (or the pane opened on it): the first page again.
    void restart();

    // Refresh: the first page again.
    Q_INVOKABLE void reload() { fetch(false); }
    Q_INVOKABLE void loadMore() { fetch(true); }
    Q_INVOKABLE void selectFilter(const QString& filter);
    // The "Mới" badge: read without opening.
    Q_INVOKABLE void markThreadRead(const QString& rootId);

Q_SIGNALS:
    void changed();

private:
    void fetch(bool more);
    void subscribe();
    bool partial() const;
    static QString keyOf(const QString& filter);

    platform::ProviderContainer& providers_;
    ShownCheck tabShown_;
    Clock clock_ = [] { return QDateTime::currentDateTime(); };
    QString language_ = QStringLiteral("vi");
    std::vector<platform::Subscription> subscriptions_;
    QString roomId_;
    QString filter_ = QStringLiteral("all");
    std::vector<Json> rootEvents_;
    bool loading_ = false;
    bool loadingMore_ = false;
    std::optional<QString> nextBatch_;
    bool hasMore_ = true;
    int generation_ = 0;
    QHash<QString, std::optional<QString>> nextBatchByKey_;
    QHash<QString, std::vector<Json>> rootEventsByKey_;
};

} // namespace tessaly::features::chat
