/*
 * Turns an event or survey draft into two parallel forms, the body people read and the structured
 * record that goes with it. Both event forms take their time span and place from the same helpers,
 * so the two agree. Survey options are used exactly as the draft holds them, which is why they
 * have to pass through filledOptions() beforehand.
 */
#include "features/social/screens/standalone_post_bodies.h"

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

QString eventMoment(const QDate& day, const QTime& time, const QLocale& locale)
{
    // Day and month are not padded: 5 March 2025 starts "5/3/2025 lúc ". An invalid date does not
    // fail but reads "0/0/0".
    return QString::number(day.day()) + u'/' + QString::number(day.month()) + u'/' + QString::number(day.year())
           + u" lúc "_s + locale.toString(time, QLocale::ShortFormat);
}

QString eventPlace(const EventDraft& draft)
{
    return draft.location.isEmpty() ? u"Văn phòng công ty"_s : draft.location;
}

namespace {

QString eventSpan(const EventDraft& draft, const QLocale& locale)
{
    return eventMoment(draft.startDate, draft.startTime, locale) + u" -> "_s
           + eventMoment(draft.endDate, draft.endTime, locale);
}

} // namespace

QString eventPostBody(const EventDraft& draft, const QLocale& locale)
{
    QString body = u"📅 [SỰ KIỆN NỘI BỘ] "_s + draft.title;
    body += u"\n\n⏰ Thời gian: "_s + eventSpan(draft, locale);
    body += u"\n📍 Địa điểm: "_s + eventPlace(draft);
    body += u'\n';
    if (!draft.details.isEmpty())
        body += u"\n📝 Chi tiết: "_s + draft.details;
    body += u"\n\n#Event #NoiBo #Tessaly"_s;
    return body;
}

core::SocialEventData eventRecord(const EventDraft& draft, const QLocale& locale)
{
    // dateIso carries the start day only, in a form independent of the locale; the end of the
    // event is found only in timeText. Empty details become an absent description, not an empty
    // string.
    return core::SocialEventData({.title = draft.title,
                                  .dateIso = draft.startDate.toString(u"yyyy-MM-dd"_s),
                                  .timeText = eventSpan(draft, locale),
                                  .location = eventPlace(draft),
                                  .description = draft.details.isEmpty() ? std::nullopt : std::optional(draft.details)});
}

QStringList filledOptions(const QStringList& texts)
{
    QStringList options;
    for (const QString& text : texts) {
        // The test runs on the trimmed text, so " A ", "  ", "B" give "A", "B". Duplicates stay.
        if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
            options << trimmed;
    }
    return options;
}

QString surveyPostBody(const SurveyDraft& draft)
{
    QStringList lines;
    // Numbers start at 1 and follow the list's order, because the body asks readers to vote by
    // commenting a number.
    for (qsizetype i = 0; i < draft.options.size(); ++i)
        lines << u"  "_s + QString::number(i + 1) + u". 🔘 "_s + draft.options.at(i);
    return u"📊 [KHẢO SÁT Ý KIẾN] "_s + draft.question + u"\n\nCác phương án bình chọn:\n"_s + lines.join(u'\n')
           + u"\n\n⏱️ Thời hạn: "_s + QString::number(draft.durationDays) + u" ngày\n"_s
           + u"💡 Bình luận số thứ tự hoặc phương án bên dưới để biểu quyết!\n\n#KhaoSat #BieuQuyet #Tessaly"_s;
}

core::SocialPollData surveyRecord(const SurveyDraft& draft)
{
    return core::SocialPollData({.question = draft.question, .options = draft.options, .allowMultiple = false});
}

} // namespace tessaly::features::social
