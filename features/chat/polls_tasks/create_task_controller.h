#pragma once

#include "features/chat/polls_tasks/task_draft.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::features::chat {

class MediaAiSheetHost;

// The task dialog's fields, its quick due dates, the AI fill-in and its one send.
class CreateTaskController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY roomIdChanged)
    // The chat message the task is made from; the title starts with it when short.
    Q_PROPERTY(QString initialText READ initialText WRITE setInitialText NOTIFY fieldsChanged)
    Q_PROPERTY(bool showsMessage READ showsMessage NOTIFY fieldsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY fieldsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY fieldsChanged)
    Q_PROPERTY(QString assignee READ assignee WRITE setAssignee NOTIFY fieldsChanged)
    Q_PROPERTY(bool hasDueDate READ hasDueDate NOTIFY fieldsChanged)
    Q_PROPERTY(QString dueText READ dueText NOTIFY fieldsChanged)
    // 0 low, 1 medium, 2 high.
    Q_PROPERTY(int priority READ priority WRITE setPriority NOTIFY fieldsChanged)
    Q_PROPERTY(int reminderMinutes READ reminderMinutes WRITE setReminderMinutes NOTIFY fieldsChanged)
    // Each: minutes, label.
    Q_PROPERTY(QVariantList reminderChoices READ reminderChoices CONSTANT)
    Q_PROPERTY(bool analyzing READ analyzing NOTIFY busyChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY busyChanged)
    // Asks for the room's consent before an encrypted room's message goes to the AI.
    Q_PROPERTY(tessaly::features::chat::MediaAiSheetHost* consentHost MEMBER consentHost_ NOTIFY consentHostChanged)

public:
    using Clock = std::function<QDateTime()>;

    explicit CreateTaskController(QObject* parent = nullptr);

    QString initialText() const { return initialText_; }
    void setInitialText(const QString& text);
    bool showsMessage() const { return !initialText_.trimmed().isEmpty(); }
    QString title() const { return draft_.title; }
    void setTitle(const QString& title);
    QString description() const { return draft_.description; }
    void setDescription(const QString& text);
    QString assignee() const { return draft_.assignee; }
    void setAssignee(const QString& text);
    bool hasDueDate() const { return draft_.dueDate.has_value(); }
    QString dueText() const;
    int priority() const { return int(draft_.priority); }
    void setPriority(int priority);
    int reminderMinutes() const { return draft_.reminderMinutes; }
    void setReminderMinutes(int minutes);
    QVariantList reminderChoices() const;
    bool analyzing() const { return analyzing_; }
    bool submitting() const { return submitting_; }
    const TaskDraft& draft() const { return draft_; }
    // Tests set the time the quick dates and the pickers count from.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // 0 "Hôm nay 17h", 1 "Ngày mai 9h", 2 "Ngày mai 17h", 3 "Thứ Hai tới".
    Q_INVOKABLE void setQuickDue(int chip);
    // firstDay, lastDay, initialDay ("yyyy-MM-dd"), hour, minute.
    Q_INVOKABLE QVariantMap duePicker() const;
    Q_INVOKABLE void setDueDate(int year, int month, int day, int hour, int minute);
    Q_INVOKABLE void clearDueDate();
    Q_INVOKABLE void analyzeWithAi();
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void roomIdChanged();
    void consentHostChanged();
    void fieldsChanged();
    void busyChanged();
    // tone: "plain", "success", "error", "info" or "neutral".
    void feedback(const QString& text, int durationMs, const QString& tone);
    // The task was sent; the dialog closes and says so.
    void sent();

private:
    QString userId() const;
    bool roomEncrypted() const;

    QString roomId_;
    QString initialText_;
    TaskDraft draft_;
    bool analyzing_ = false;
    bool submitting_ = false;
    QPointer<MediaAiSheetHost> consentHost_;
    Clock clock_ = [] { return QDateTime::currentDateTime(); };
};

} // namespace tessaly::features::chat
