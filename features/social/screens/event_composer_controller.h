#pragma once

#include "features/social/screens/standalone_post_composer.h"

#include <QDate>
#include <QTime>

namespace tessaly::features::social {

// The event page: its title, place, details, start and end, and the event post it publishes.
// The days lie between today and 365 days from now, by the feed's clock.
class EventComposerController : public StandalonePostComposer {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER title_ NOTIFY formChanged)
    Q_PROPERTY(QString location MEMBER location_ NOTIFY formChanged)
    Q_PROPERTY(QString details MEMBER details_ NOTIFY formChanged)
    // Days as "yyyy-MM-dd" for the pickers.
    Q_PROPERTY(QString firstDay READ firstDay CONSTANT)
    Q_PROPERTY(QString lastDay READ lastDay CONSTANT)
    Q_PROPERTY(QString startDay READ startDay NOTIFY formChanged)
    Q_PROPERTY(QString endDay READ endDay NOTIFY formChanged)
    Q_PROPERTY(int startHour READ startHour NOTIFY formChanged)
    Q_PROPERTY(int startMinute READ startMinute NOTIFY formChanged)
    Q_PROPERTY(int endHour READ endHour NOTIFY formChanged)
    Q_PROPERTY(int endMinute READ endMinute NOTIFY formChanged)
    // "d/M/yyyy" and the short time of the interface language.
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY formChanged)
    Q_PROPERTY(QString startTimeText READ startTimeText NOTIFY formChanged)
    Q_PROPERTY(QString endDateText READ endDateText NOTIFY formChanged)
    Q_PROPERTY(QString endTimeText READ endTimeText NOTIFY formChanged)

public:
    explicit EventComposerController(QObject* parent = nullptr);
    EventComposerController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString firstDay() const { return dayText(firstDay_); }
    QString lastDay() const { return dayText(lastDay_); }
    QString startDay() const { return dayText(startDate_); }
    QString endDay() const { return dayText(endDate_); }
    int startHour() const { return startTime_.hour(); }
    int startMinute() const { return startTime_.minute(); }
    int endHour() const { return endTime_.hour(); }
    int endMinute() const { return endTime_.minute(); }
    QString startDateText() const { return dateText(startDate_); }
    QString startTimeText() const { return timeText(startTime_); }
    QString endDateText() const { return dateText(endDate_); }
    QString endTimeText() const { return timeText(endTime_); }

    // A later start takes the end along; an end is taken as it is. Days outside the range are refused.
    Q_INVOKABLE void pickDate(bool start, int year, int month, int day);
    Q_INVOKABLE void pickTime(bool start, int hour, int minute);
    Q_INVOKABLE void publish();

Q_SIGNALS:
    void formChanged();

private:
    static QString dayText(const QDate& day);
    static QString dateText(const QDate& day);
    QString timeText(const QTime& time) const;
    QLocale locale() const;

    QString title_;
    QString location_;
    QString details_;
    QDate firstDay_;
    QDate lastDay_;
    QDate startDate_;
    QTime startTime_{9, 0};
    QDate endDate_;
    QTime endTime_{11, 0};
};

} // namespace tessaly::features::social
