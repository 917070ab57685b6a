#pragma once

#include "core/veska/post_parts.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::features::social {

// The working state of the composer's event dialog: name, place,
// description, a day between yesterday and 730 days ahead and a time on the
// 24-hour clock. A confirmed event goes out as a SocialEventData in a
// QVariant with the signed-in author going.
class InlineEventBuilderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString location READ location WRITE setLocation NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    // "dd/MM/yyyy" and "HH:mm", as the two buttons read.
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    // Days as "yyyy-MM-dd" for the day picker: the one it starts on and the selectable range.
    Q_PROPERTY(QString pickerDay READ pickerDay NOTIFY changed)
    Q_PROPERTY(QString firstDay READ firstDay NOTIFY changed)
    Q_PROPERTY(QString lastDay READ lastDay NOTIFY changed)
    Q_PROPERTY(int hour READ hour NOTIFY changed)
    Q_PROPERTY(int minute READ minute NOTIFY changed)

public:
    using Clock = std::function<QDateTime()>;

    explicit InlineEventBuilderController(QObject* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString location() const { return location_; }
    void setLocation(const QString& location);
    QString description() const { return description_; }
    void setDescription(const QString& description);
    QString dateText() const;
    QString timeText() const;
    QString pickerDay() const;
    QString firstDay() const;
    QString lastDay() const;
    int hour() const { return time_.hour(); }
    int minute() const { return time_.minute(); }

    // Tests set the local time the dialog opens at.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // Starts from the attached event (a SocialEventData), else empty, one day ahead at 09:00.
    Q_INVOKABLE void load(const QVariant& event);
    // A day outside the range is ignored.
    Q_INVOKABLE void pickDate(int year, int month, int day);
    Q_INVOKABLE void pickTime(int hour, int minute);
    // False, and nothing is attached, without a name.
    Q_INVOKABLE bool confirm();

    // Local ISO 8601 without a zone, with milliseconds.
    static QString isoText(const QDateTime& local);
    // "HH:mm" of the 24-hour clock.
    static QString clockText(const QTime& time);

Q_SIGNALS:
    void changed();
    // A SocialEventData.
    void attached(const QVariant& event);

private:
    Clock clock_;
    QDateTime openedAt_;
    QString title_;
    QString location_;
    QString description_;
    QDateTime date_;
    QTime time_{9, 0};
};

} // namespace tessaly::features::social
