/*
 * Keeps the fields of an event while it is edited and emits a finished record on confirmation.
 * load() fixes the opening moment, from which the selectable days are measured, and fills the
 * fields from an attached event or from defaults. The picks and setters then change single fields,
 * and confirm() trims the texts, adds the author and sends the result out. Day and time of day are
 * held apart, in date_ and time_, and are written to separate fields of the record.
 */
#include "features/social/widgets/inline_event_builder.h"

#include "core/utils/held_value.h"
#include "features/social/widgets/composer_picker_gateway.h"

#include <algorithm>

namespace tessaly::features::social {
namespace {

constexpr qint64 kDaySeconds = 86400;
// 730 × 86400 seconds.
constexpr qint64 kRangeSeconds = 63072000; // 730 days

const QTime kDefaultTime{9, 0};

// Turns a blank field into no value: " Room 5 " is kept as "Room 5", while spaces alone give
// nullopt.
std::optional<QString> keptText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

QDateTime parsedDate(const QString& text)
{
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    // A text with a zone or offset is converted to local time, which can move it to another day;
    // one without a zone is already read as local.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toLocalTime();
}

// "14:30" or "9:05"; anything else is no time.
QTime parsedTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm"));
    // The second pattern accepts an hour of one digit, such as "9:05".
    if (!time.isValid())
        time = QTime::fromString(trimmed, QStringLiteral("H:mm"));
    return time;
}

} // namespace

// The clock must be set before load() runs, because load() calls it at once. A clock set later
// through setClock() takes effect at the next load().
InlineEventBuilderController::InlineEventBuilderController(QObject* parent)
    : QObject(parent), clock_([] { return QDateTime::currentDateTime(); })
{
    load(QVariant());
}

void InlineEventBuilderController::setTitle(const QString& title)
{
    if (title_ == title)
        return;
    title_ = title;
    Q_EMIT changed();
}

void InlineEventBuilderController::setLocation(const QString& location)
{
    if (location_ == location)
        return;
    location_ = location;
    Q_EMIT changed();
}

void InlineEventBuilderController::setDescription(const QString& description)
{
    if (description_ == description)
        return;
    description_ = description;
    Q_EMIT changed();
}

QString InlineEventBuilderController::dateText() const { return date_.date().toString(QStringLiteral("dd/MM/yyyy")); }

QString InlineEventBuilderController::timeText() const { return clockText(time_); }

QString InlineEventBuilderController::pickerDay() const
{
    // An attached day outside the range opens the picker on the nearest end of it.
    const QDate first = openedAt_.addSecs(-kDaySeconds).date();
    const QDate last = openedAt_.addSecs(kRangeSeconds).date();
    // Only the picker's starting day is clamped; date_ itself stays as attached until the user
    // picks another day.
    return std::clamp(date_.date(), first, last).toString(Qt::ISODate);
}

QString InlineEventBuilderController::firstDay() const
{
    return openedAt_.addSecs(-kDaySeconds).date().toString(Qt::ISODate);
}

QString InlineEventBuilderController::lastDay() const
{
    return openedAt_.addSecs(kRangeSeconds).date().toString(Qt::ISODate);
}

void InlineEventBuilderController::load(const QVariant& event)
{
    // Read once per load, so the range does not move while the dialog stays open.
    openedAt_ = clock_();
    const std::optional<core::SocialEventData> attached = core::heldValue<core::SocialEventData>(event);
    title_ = attached ? attached->title() : QString();
    location_ = attached ? attached->location().value_or(QString()) : QString();
    description_ = attached ? attached->description().value_or(QString()) : QString();
    const QDateTime attachedDate = attached ? parsedDate(attached->dateIso()) : QDateTime();
    // A missing or unreadable date falls back to one day after opening.
    date_ = attachedDate.isValid() ? attachedDate : openedAt_.addSecs(kDaySeconds);
    // Reopening keeps the event's own time, so editing its name leaves the time alone.
    const QTime attachedTime = attached ? parsedTime(attached->timeText()) : QTime();
    time_ = attachedTime.isValid() ? attachedTime : kDefaultTime;
    Q_EMIT changed();
}

void InlineEventBuilderController::pickDate(int year, int month, int day)
{
    const QDate picked(year, month, day);
    // Both sides are "yyyy-MM-dd" with padded zeros, so comparing the texts compares the days:
    // "-02-" sorts before "-10-". An impossible day such as 31 February is dropped first.
    if (!picked.isValid() || picked.toString(Qt::ISODate) < firstDay() || picked.toString(Qt::ISODate) > lastDay())
        return;
    // The day is stored at midnight; the chosen hour stays in time_.
    date_ = QDateTime(picked, QTime(0, 0));
    Q_EMIT changed();
}

void InlineEventBuilderController::pickTime(int hour, int minute)
{
    const QTime picked(hour, minute);
    if (!picked.isValid())
        return;
    time_ = picked;
    Q_EMIT changed();
}

bool InlineEventBuilderController::confirm()
{
    const QString name = title_.trimmed();
    if (name.isEmpty())
        return false;
    // Asked at confirmation rather than at load, so the account signed in at that moment is listed
    // as going. Without one the list stays empty.
    const QString author = ComposerPickerGateway::instance().currentUserId();
    const core::SocialEventData event({.title = name,
                                       .dateIso = isoText(date_),
                                       .timeText = clockText(time_),
                                       .location = keptText(location_),
                                       .description = keptText(description_),
                                       .goingUserIds = author.isEmpty() ? QStringList() : QStringList{author},
                                       .interestedUserIds = {}});
    Q_EMIT attached(QVariant::fromValue(event));
    return true;
}

QString InlineEventBuilderController::isoText(const QDateTime& local)
{
    // No offset is written, so parsedDate() reads the text back as local time.
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString InlineEventBuilderController::clockText(const QTime& time) { return time.toString(QStringLiteral("HH:mm")); }

} // namespace tessaly::features::social
