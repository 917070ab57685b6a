#pragma once

#include "core/veska/matrix_task.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// One task message of the timeline: the task as the room service projects
// it (local status and notes applied), and its three actions.
class TaskCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY changed)
    Q_PROPERTY(QString eventId MEMBER eventId_ NOTIFY changed)
    Q_PROPERTY(QString taskJson READ taskJson WRITE setTaskJson NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QString priorityLabel READ priorityLabel NOTIFY changed)
    Q_PROPERTY(QString priorityColor READ priorityColor NOTIFY changed)
    Q_PROPERTY(bool completed READ completed NOTIFY changed)
    Q_PROPERTY(bool overdue READ overdue NOTIFY changed)
    Q_PROPERTY(QString deadlineText READ deadlineText NOTIFY changed)
    Q_PROPERTY(QString assigneeText READ assigneeText NOTIFY changed)
    // "• Author: " in bold and the text, one line per note.
    Q_PROPERTY(QStringList noteLines READ noteLines NOTIFY changed)
    Q_PROPERTY(QString creatorLine READ creatorLine NOTIFY changed)
    Q_PROPERTY(bool updating READ updating NOTIFY changed)

public:
    explicit TaskCardController(QObject* parent = nullptr);

    QString taskJson() const { return taskJson_; }
    void setTaskJson(const QString& json);
    QString title() const { return task_.title; }
    QString description() const { return task_.description.value_or(QString()).trimmed(); }
    QString priorityLabel() const;
    QString priorityColor() const;
    bool completed() const { return task_.status == core::TaskStatus::completed; }
    bool overdue() const { return !completed() && task_.isOverdue(); }
    QString deadlineText() const { return task_.deadlineFormatted(); }
    QString assigneeText() const;
    QStringList noteLines() const;
    QString creatorLine() const { return QStringLiteral("Giao bởi ") + task_.creatorName; }
    bool updating() const { return updating_; }

    Q_INVOKABLE void toggleStatus();
    // A blank note keeps the dialog open: false, and nothing is sent.
    Q_INVOKABLE bool saveNote(const QString& text);
    Q_INVOKABLE void remind();

Q_SIGNALS:
    void changed();
    // tone: "plain", "success", "error", "info" or "neutral".
    void feedback(const QString& text, int durationMs, const QString& tone);

private:
    QString roomId_;
    QString eventId_;
    QString taskJson_;
    core::MatrixTask task_;
    bool updating_ = false;
};

} // namespace tessaly::features::chat
