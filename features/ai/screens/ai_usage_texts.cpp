/*
 * Builds the Vietnamese labels and figures of the usage screens from usage totals and single
 * events. The functions keep no changing state and build on one another: groupedCount() feeds
 * tokensText(), which feeds breakdownFigures(), and the provider and feature labels feed the error
 * tiles. Missing optional parts of an event are left out of its text.
 */
#include "features/ai/screens/ai_usage_texts.h"

#include "core/ai/ai_config.h"

#include <array>
#include <cmath>

namespace tessaly::features::ai {

using core::AIFeature;

QString aiUsageProviderLabel(const QString& providerId)
{
    // Compared first because this id is not looked up among the AIProvider values below.
    if (providerId == QStringLiteral("pollinations"))
        return QStringLiteral("Pollinations (tạo ảnh miễn phí)");
    for (core::AIProvider provider : {core::AIProvider::system, core::AIProvider::gemini, core::AIProvider::deepseek,
                                      core::AIProvider::openai, core::AIProvider::claude, core::AIProvider::custom}) {
        if (core::providerName(provider) == providerId)
            return core::displayName(provider);
    }
    // An id that matches no listed provider is shown as it is, so its usage still gets a readable
    // row.
    return providerId;
}

QString aiUsageFeatureLabel(AIFeature feature)
{
    switch (feature) {
    case AIFeature::assistant: return QStringLiteral("Trợ lý AI");
    case AIFeature::compose: return QStringLiteral("Soạn thảo thông minh");
    case AIFeature::summary: return QStringLiteral("Tóm tắt phòng chat");
    case AIFeature::chatTools: return QStringLiteral("Công cụ AI trong chat");
    case AIFeature::social: return QStringLiteral("Mạng xã hội");
    case AIFeature::imageGeneration: return QStringLiteral("Tạo ảnh");
    case AIFeature::imageEdit: return QStringLiteral("Sửa ảnh bằng AI");
    case AIFeature::imageCaption: return QStringLiteral("Chú thích ảnh");
    case AIFeature::connectionTest: return QStringLiteral("Kiểm tra kết nối");
    // Leaves the switch for the shared fallback below, which also keeps a return on the path of a
    // value with no case.
    case AIFeature::other: break;
    }
    return QStringLiteral("Khác (chưa phân loại)");
}

QString groupedCount(qint64 value)
{
    // Grouping works on the digits alone and the sign is put back at the end; otherwise "-123"
    // would count four characters and become "-.123".
    const QString digits = QString::number(std::abs(value));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: 1234567 gets one before the
        // 2 and one before the 5, giving "1.234.567". The test for i > 0 keeps "123" from starting
        // with a dot.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += digits[i];
    }
    return value < 0 ? u'-' + grouped : grouped;
}

QString tokensText(const core::AIUsageTotals& totals)
{
    const QString count = groupedCount(totals.inputTokens + totals.outputTokens);
    return totals.anyEstimated ? QStringLiteral("≈") + count : count;
}

QString errorsText(const core::AIUsageTotals& totals)
{
    const double rate = totals.calls > 0 ? double(totals.errors) * 100.0 / double(totals.calls) : 0.0;
    // A rate of exactly zero also goes without a decimal: no errors, or no calls at all, reads "0
    // (0%)", while 3 errors in 20 calls read "3 (15%)".
    const QString rateText = rate > 0 && rate < 10 ? QString::number(rate, 'f', 1) : QString::number(rate, 'f', 0);
    return QString::number(totals.errors) + QStringLiteral(" (") + rateText + QStringLiteral("%)");
}

QString breakdownFigures(const core::AIUsageTotals& totals)
{
    QString text = QString::number(totals.calls) + QStringLiteral(" lượt · ") + tokensText(totals)
                   + QStringLiteral(" token");
    if (totals.errors > 0)
        text += QStringLiteral(" · ") + QString::number(totals.errors) + QStringLiteral(" lỗi");
    return text;
}

QString dailyBarLabel(const QDate& day, int position, int days)
{
    if (days <= 7) {
        static const std::array<const char*, 7> weekdays{"T2", "T3", "T4", "T5", "T6", "T7", "CN"};
        // QDate counts Monday as 1 and Sunday as 7, hence the minus one. The day must be valid: an
        // invalid date reports 0 and would index before the array.
        return QString::fromLatin1(weekdays[day.dayOfWeek() - 1]);
    }
    // Rounds days / 6 up, so a long window gets at most six labels: 30 days give 5, with dates at
    // positions 0, 5 up to 25, and 90 days give 15. The other bars get an empty label.
    const int every = (days + 5) / 6;
    return position % every == 0 ? day.toString(QStringLiteral("dd/MM")) : QString();
}

QString dailyBarTooltip(const QDate& day, const core::AIUsageTotals& totals)
{
    return day.toString(QStringLiteral("dd/MM")) + QStringLiteral(": ") + QString::number(totals.calls)
           + QStringLiteral(" lượt, ") + QString::number(totals.errors) + QStringLiteral(" lỗi");
}

QString errorTileTitle(const core::AIUsageEvent& event)
{
    QString title = aiUsageProviderLabel(event.provider);
    if (!event.model.isEmpty())
        title += QStringLiteral(" · ") + event.model;
    if (event.statusCode)
        title += QStringLiteral(" · HTTP ") + QString::number(*event.statusCode);
    return title;
}

QString errorTileSubtitle(const core::AIUsageEvent& event)
{
    QString subtitle = event.at.toLocalTime().toString(QStringLiteral("dd/MM HH:mm")) + QStringLiteral(" · ")
                       + aiUsageFeatureLabel(event.feature);
    if (event.errorSnippet)
        subtitle += u'\n' + *event.errorSnippet;
    return subtitle;
}

int hubColumns(qreal windowWidth)
{
    // Both bounds belong to the wider layout: 1100 gives three columns, 1099 and 640 give two, 639
    // gives one.
    if (windowWidth >= 1100)
        return 3;
    return windowWidth >= 640 ? 2 : 1;
}

} // namespace tessaly::features::ai
