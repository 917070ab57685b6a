/*
 * Holds the form of an event and turns it into a post. The constructor sets the allowed range and
 * the default days from the feed's clock, the pick methods change days and times within their
 * checks, and publish builds an event record and a text body from one draft and hands both to the
 * base class, which does the sending. All form properties share the formChanged signal, so one
 * change refreshes every text.
 */
#include "features/social/screens/event_composer_controller.h"

#include "features/social/screens/standalone_post_bodies.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

EventComposerController::EventComposerController(QObject* parent)
    : EventComposerController(*platform::viewProviders(), parent)
{
}

EventComposerController::EventComposerController(platform::ProviderContainer& providers, QObject* parent)
    : StandalonePostComposer(providers, parent)
{
    // Read once, so the range stays fixed while the page is open, even past midnight. Start and
    // end begin 24 hours ahead: a form opened at noon on Monday proposes Tuesday for both.
    const QDateTime now = feed().backend().now().toLocalTime();
    firstDay_ = now.date();
    lastDay_ = now.addDays(365).date();
    startDate_ = now.addSecs(24 * 3600).date();
    endDate_ = startDate_;
    // The time texts follow the interface language, so a new language must refresh them as well.
    connect(this, &StandalonePostComposer::languageCodeChanged, this, &EventComposerController::formChanged);
}

QString EventComposerController::dayText(const QDate& day)
{
    return day.toString(u"yyyy-MM-dd"_s);
}

// No leading zeros: the fifth of March begins with 5/3, unlike the padded form of dayText.
QString EventComposerController::dateText(const QDate& day)
{
    return QString::number(day.day()) + u'/' + QString::number(day.month()) + u'/' + QString::number(day.year());
}

QLocale EventComposerController::locale() const
{
    return QLocale(languageCode().isEmpty() ? u"vi"_s : languageCode());
}

QString EventComposerController::timeText(const QTime& time) const
{
    return locale().toString(time, QLocale::ShortFormat);
}

void EventComposerController::pickDate(bool start, int year, int month, int day)
{
    // An impossible day such as 31 April gives an invalid QDate and changes nothing. Both ends of
    // the range are allowed.
    const QDate picked(year, month, day);
    if (!picked.isValid() || picked < firstDay_ || picked > lastDay_)
        return;
    if (start) {
        startDate_ = picked;
        // With the event set from the 10th to the 12th, a start on the 15th moves the end to the
        // 15th, while a start on the 8th leaves it at the 12th.
        if (endDate_ < startDate_)
            endDate_ = startDate_;
    } else {
        endDate_ = picked;
    }
    Q_EMIT formChanged();
}

void EventComposerController::pickTime(bool start, int hour, int minute)
{
    const QTime picked(hour, minute);
    if (!picked.isValid())
        return;
    (start ? startTime_ : endTime_) = picked;
    Q_EMIT formChanged();
}

void EventComposerController::publish()
{
    if (submitting())
        return;
    const QString title = title_.trimmed();
    if (title.isEmpty()) {
        say(label("eventNameRequired"));
        return;
    }
    // The record and the body are both made from this draft, so the trimmed values in them agree.
    const EventDraft draft{.title = title,
                           .startDate = startDate_,
                           .startTime = startTime_,
                           .endDate = endDate_,
                           .endTime = endTime_,
                           .location = location_.trimmed(),
                           .details = details_.trimmed()};
    core::FeedNotifier::PostOptions options{
        .eventData = eventRecord(draft, locale()),
        .feeling = u"📅 Tổ chức sự kiện"_s,
        .hashtags = {u"#Event"_s, u"#NoiBo"_s},
        .location = draft.location.isEmpty() ? std::nullopt : std::optional(draft.location)};
    // The qualified name is needed: this class's own publish hides the one of the base class.
    StandalonePostComposer::publish(eventPostBody(draft, locale()), std::move(options),
                                    label("eventCreatedPrefix") + u'"' + title + u'"' + label("eventCreatedSuffix"),
                                    label("eventFailed"));
}

} // namespace tessaly::features::social
