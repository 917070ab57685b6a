#pragma once

#include "features/chat/threads/thread_list_rules.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// The threads of one room, paged from the homeserver into the room
// service's caches and shown from the room's thread projections and
// summaries: searched, filtered, marked read.
class ThreadListController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY changed)
    // "all", "participating" or "unread".
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(QString initialFilter WRITE setInitialFilter READ filter NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    // rootEventId, rootPreview, rootSenderName, rootSenderAvatarUrl, replyCount,
    // timeText, latestPreview, isUnread, participated, senderStatus.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY changed)
    // The last page request failed: an error line with a retry instead of the empty state.
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)

public:
    explicit ThreadListController(QObject* parent = nullptr);
    ThreadListController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString filter() const;
    void setInitialFilter(const QString& filter);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QVariantList rows() const;
    int unreadCount() const;
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool canLoadMore() const { return hasMore_ && nextBatch_.has_value(); }
    bool failed() const { return failed_; }
    QString emptyTitle() const;
    QString emptyHint() const;

    void classBegin() override {}
    void componentComplete() override;

    // From the first page again (pull to refresh, retry).
    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    // Reloads, also for the current filter.
    Q_INVOKABLE void selectFilter(const QString& filter);
    // "Bỏ lọc": every loaded thread at once, without a request.
    Q_INVOKABLE void clearFilter();
    Q_INVOKABLE void markThreadRead(const QString& rootEventId);
    Q_INVOKABLE void markAllRead();

Q_SIGNALS:
    void changed();
    void feedback(const QString& text, int durationMs, const QString& tone);

private:
    void fetch(bool more);
    void subscribe();
    std::vector<ThreadInfo> currentRows() const;
    bool partial() const;

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    QString roomId_;
    ThreadFilter filter_ = ThreadFilter::all;
    QString searchText_;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    bool failed_ = false;
    std::optional<QString> nextBatch_;
    QSet<QString> loadedRoots_;
    int fetchGeneration_ = 0;
    bool completed_ = false;
};

} // namespace tessaly::features::chat
