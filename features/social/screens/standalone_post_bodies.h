#pragma once

#include "core/veska/post_parts.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTime>

namespace tessaly::features::social {

// What the event page publishes, its texts already trimmed.
struct EventDraft {
    QString title;
    QDate startDate;
    QTime startTime;
    QDate endDate;
    QTime endTime;
    QString location; // empty: the company's office
    QString details;
};

// "d/M/yyyy lúc " and the time in the locale's short form.
QString eventMoment(const QDate& day, const QTime& time, const QLocale& locale);
QString eventPostBody(const EventDraft& draft, const QLocale& locale);
core::SocialEventData eventRecord(const EventDraft& draft, const QLocale& locale);
// The place written into the body and the record.
QString eventPlace(const EventDraft& draft);

// What the survey page publishes: the question trimmed, the options as filledOptions gives them.
struct SurveyDraft {
    QString question;
    QStringList options;
    int durationDays = 3;
};

// Each text trimmed, the empty ones left out, in order.
QStringList filledOptions(const QStringList& texts);
QString surveyPostBody(const SurveyDraft& draft);
// Single choice, no votes; the duration lives only in the body.
core::SocialPollData surveyRecord(const SurveyDraft& draft);

} // namespace tessaly::features::social
