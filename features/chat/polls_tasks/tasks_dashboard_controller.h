#pragma once

#include "core/veska/matrix_task.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::chat {

// The tasks of all the user's rooms in three tabs, searched and filtered by
// status, with the task card's actions on each. It does not follow the room
// service: the tasks are read again on its own actions, on every change of
// the search or the filter and when the account changes.
class TasksDashboardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY changed)
    // "Việc của tôi (3)" …, counted before search and status.
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(QString statusFilter READ statusFilter WRITE setStatusFilter NOTIFY changed)
    // The current tab's rows: key, title, description, priorityLabel,
    // priorityColor, completed, overdue, deadlineText, assigneeName,
    // noteCount, roomId, tone.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit TasksDashboardController(QObject* parent = nullptr);
    TasksDashboardController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int currentTab() const { return currentTab_; }
    void setCurrentTab(int tab);
    QStringList tabLabels() const;
    QString searchQuery() const { return searchQuery_; }
    void setSearchQuery(const QString& text);
    QString statusFilter() const { return statusFilter_; }
    void setStatusFilter(const QString& key);
    QVariantList rows() const;

    // Reads the tasks again from the room service.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void toggleStatus(const QString& key);
    // A blank note keeps the dialog open: false, and nothing is sent.
    Q_INVOKABLE bool saveNote(const QString& key, const QString& text);
    Q_INVOKABLE void remind(const QString& key);

Q_SIGNALS:
    void changed();
    // tone: "plain", "success", "error", "info" or "neutral".
    void feedback(const QString& text, int durationMs, const QString& tone);

private:
    QString userId() const;
    // None once the task left the list.
    std::optional<core::MatrixTask> taskOf(const QString& key) const;

    platform::ProviderContainer& providers_;
    platform::Subscription userSubscription_;
    std::vector<core::MatrixTask> tasks_;
    int currentTab_ = 0;
    QString searchQuery_;
    QString statusFilter_ = QStringLiteral("all");
};

} // namespace tessaly::features::chat
