#pragma once

#include "features/chat/polls_tasks/poll_draft.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The poll dialog's rows, switches and deadline, and its one send.
class CreatePollController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY roomIdChanged)
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY questionChanged)
    Q_PROPERTY(QStringList optionRows READ optionRows NOTIFY rowsChanged)
    Q_PROPERTY(bool multipleChoice READ multipleChoice WRITE setMultipleChoice NOTIFY switchesChanged)
    Q_PROPERTY(bool anonymous READ anonymous WRITE setAnonymous NOTIFY switchesChanged)
    Q_PROPERTY(bool hasDeadline READ hasDeadline NOTIFY deadlineChanged)
    Q_PROPERTY(QString deadlineText READ deadlineText NOTIFY deadlineChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    explicit CreatePollController(QObject* parent = nullptr);

    QString question() const { return draft_.question; }
    void setQuestion(const QString& question);
    QStringList optionRows() const { return draft_.optionRows; }
    bool multipleChoice() const { return draft_.multipleChoice; }
    void setMultipleChoice(bool on);
    bool anonymous() const { return draft_.anonymous; }
    void setAnonymous(bool on);
    bool hasDeadline() const { return draft_.deadline.has_value(); }
    QString deadlineText() const;
    bool submitting() const { return submitting_; }
    const PollDraft& draft() const { return draft_; }

    // Typing changes a row without rebuilding the rows.
    Q_INVOKABLE void setOptionText(int row, const QString& text);
    Q_INVOKABLE void addOption();
    Q_INVOKABLE void removeOption(int row);
    // The picker's first day (today), last day (in 365 days), the day it
    // opens on (tomorrow), as "yyyy-MM-dd", and its time (18:00).
    Q_INVOKABLE QVariantMap deadlinePicker() const;
    Q_INVOKABLE void setDeadline(int year, int month, int day, int hour, int minute);
    Q_INVOKABLE void clearDeadline();
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void roomIdChanged();
    void questionChanged();
    void rowsChanged();
    void switchesChanged();
    void deadlineChanged();
    void submittingChanged();
    // tone: "plain", "success", "error", "info" or "neutral".
    void feedback(const QString& text, int durationMs, const QString& tone);
    // The poll was sent; the dialog closes and says so.
    void sent();

private:
    void setSubmitting(bool on);

    QString roomId_;
    PollDraft draft_{.optionRows = {QString(), QString()}};
    bool submitting_ = false;
};

} // namespace tessaly::features::chat
