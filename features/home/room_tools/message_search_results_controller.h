#pragma once

#include "message_search_backend.h"

#include "platform/state/provider_container.h"

#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::home {

// The state of one list of found messages: it searches 350 ms after the last
// change of the query, in all rooms or in one room page by page, and uses an
// answer only while it belongs to the latest search.
class MessageSearchResultsController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // Empty: all rooms.
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool hasQuery READ hasQuery NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool searched READ searched NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool partial READ partial NOTIFY changed)
    Q_PROPERTY(bool exhausted READ exhausted NOTIFY changed)
    Q_PROPERTY(bool showsOlder READ showsOlder NOTIFY changed)
    Q_PROPERTY(bool showsNoMatch READ showsNoMatch NOTIFY changed)
    // Each row: key, title, snippet (rich text with the matches marked) and time.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    using Source = std::function<std::shared_ptr<MessageSearchBackend>()>;

    static constexpr std::chrono::milliseconds kDebounce{350};

    explicit MessageSearchResultsController(QObject* parent = nullptr);
    ~MessageSearchResultsController() override;

    void classBegin() override {}
    void componentComplete() override;

    // Before componentComplete: where the search service comes from. Without
    // one, the session's service of the view's providers, followed as it changes.
    void setSource(Source source) { source_ = std::move(source); }
    // The source now provides another service.
    void serviceChanged();

    QString query() const { return query_; }
    void setQuery(const QString& query);
    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    int limit() const { return limit_; }
    void setLimit(int limit);
    bool dark() const { return dark_; }
    void setDark(bool dark);

    bool hasQuery() const { return normalized_.has_value(); }
    bool loading() const { return loading_; }
    bool searched() const { return searched_; }
    bool failed() const { return failed_; }
    bool partial() const { return partial_; }
    bool exhausted() const { return exhausted_; }
    bool showsOlder() const { return !roomId_.isEmpty() && searched_ && !exhausted_; }
    bool showsNoMatch() const { return searched_ && !loading_ && !failed_ && hits_.isEmpty(); }
    QVariantList rows() const;
    const QList<core::MessageSearchHit>& hits() const { return hits_; }

    Q_INVOKABLE void searchOlder();
    Q_INVOKABLE void retry();
    // Hands the row's hit to the list's owner.
    Q_INVOKABLE void open(int row);

Q_SIGNALS:
    void queryChanged();
    void roomIdChanged();
    void limitChanged();
    void changed();
    // A map of the hit: roomId, eventId, senderName, body, timestamp, threadRootId (when set), roomName.
    void result(const QVariantMap& hit);

private:
    void schedule();
    QCoro::Task<void> search(int request, bool older);
    bool isCurrent(int request) const { return request == request_; }
    std::shared_ptr<MessageSearchBackend> currentService();
    void followSessionService();

    QString query_;
    QString roomId_;
    int limit_ = 30;
    bool dark_ = false;
    bool complete_ = false;

    QTimer debounce_;
    int request_ = 0;
    std::optional<QString> normalized_;
    bool loading_ = false;
    bool searched_ = false;
    bool partial_ = false;
    bool exhausted_ = true;
    bool failed_ = false;
    std::optional<QString> endToken_;
    MessageSearchBackend::Continuation continuation_;
    QList<core::MessageSearchHit> hits_;
    std::shared_ptr<MessageSearchBackend> service_;

    Source source_;
    std::shared_ptr<SessionMessageSearch> sessionService_;
    platform::Subscription providerSubscription_;
};

} // namespace tessaly::features::home
