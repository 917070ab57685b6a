#pragma once

#include "features/chat/room_header/timeline_follower.h"
#include "features/chat/room_tools/room_archive_rules.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The room archive: the media, files, links, polls and tasks of the
// messages the device holds for a room, recomputed on every timeline
// change; the first three tabs show one page more at a time.
class RoomArchiveController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    // Only an active archive follows the room's timeline; the dialog is active while shown.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    // Totals of the five tabs, media first.
    Q_PROPERTY(QVariantList totals READ totals NOTIFY changed)
    // Maps of eventId, isVideo and time.
    Q_PROPERTY(QVariantList mediaRows READ mediaRows NOTIFY changed)
    // Maps of eventId, badge, name and detail.
    Q_PROPERTY(QVariantList fileRows READ fileRows NOTIFY changed)
    // Maps of eventId, url and detail.
    Q_PROPERTY(QVariantList linkRows READ linkRows NOTIFY changed)
    // Maps of eventId, closed, detail, question, options (text, votes, percent), moreOptions and totalVotes.
    Q_PROPERTY(QVariantList pollRows READ pollRows NOTIFY changed)
    // Maps of eventId, hasTask, taskId, title, completed, overdue, deadline, assignee and notes.
    Q_PROPERTY(QVariantList taskRows READ taskRows NOTIFY changed)
    // Whether each of the first three tabs has more than it shows.
    Q_PROPERTY(QVariantList hasMore READ hasMore NOTIFY changed)

public:
    static constexpr int kMediaPage = 24;
    static constexpr int kFilePage = 20;
    static constexpr int kLinkPage = 20;

    explicit RoomArchiveController(QObject* parent = nullptr);
    RoomArchiveController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~RoomArchiveController() override;

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    bool active() const { return active_; }
    void setActive(bool active);
    QVariantList totals() const;
    QVariantList mediaRows() const;
    QVariantList fileRows() const;
    QVariantList linkRows() const;
    QVariantList pollRows() const;
    QVariantList taskRows() const;
    QVariantList hasMore() const;

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE static int clampTab(int requested) { return clampArchiveTab(requested); }
    // One more page of media (0), files (1) or links (2).
    Q_INVOKABLE void showMore(int tab);
    Q_INVOKABLE void toggleTask(const QString& eventId);
    Q_INVOKABLE void copyLink(QQuickItem* context, const QString& url);
    Q_INVOKABLE void openLink(const QString& url);

Q_SIGNALS:
    void roomIdChanged();
    void changed();
    // A task change that did not happen.
    void failed(const QString& text);

private:
    void follow();
    void rebuild();

    platform::ProviderContainer& providers_;
    TimelineFollower timeline_;
    QString roomId_;
    bool completed_ = false;
    bool active_ = true;
    RoomArchive archive_;
    int mediaLimit_ = kMediaPage;
    int fileLimit_ = kFilePage;
    int linkLimit_ = kLinkPage;
};

} // namespace tessaly::features::chat
