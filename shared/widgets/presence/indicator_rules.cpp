/*
 * Gives presence and membership views their labels and colours and the typing dots their movement,
 * as stateless lookups from the values passed in.
 */
#include "shared/widgets/presence/indicator_rules.h"

#include <QEasingCurve>
#include <QPointF>
#include <algorithm>

namespace tessaly::widgets {

QString IndicatorRules::availabilityLabel(Availability::Status status) const
{
    switch (status) {
    case Availability::Unavailable:
        return QStringLiteral("Không hoạt động");
    case Availability::Deactivated:
        return QStringLiteral("Tài khoản đã vô hiệu hóa");
    case Availability::Active:
        break;
    }
    return {};
}

QString IndicatorRules::membershipLabel(Membership::State state) const
{
    const auto membership = toCore(state);
    return membership ? membership->label : QString();
}

QColor IndicatorRules::membershipColor(Membership::State state) const
{
    switch (state) {
    case Membership::Banned:
        return QColor::fromRgba(0xFFDC2626);
    case Membership::Invited:
        return QColor::fromRgba(0xFFD97706);
    case Membership::Left:
    case Membership::None:
        break;
    }
    return QColor::fromRgba(0xFF64748B);
}

bool IndicatorRules::isAlarmingSenderStatus(const QString& label) const
{
    // Matched as exact text apart from outer spaces, so a label worded differently does not count.
    const QString trimmed = label.trimmed();
    return trimmed == u"Đã khóa" || trimmed == u"Đã bị chặn";
}

double IndicatorRules::typingDotOffset(double phase, int index) const
{
    // Each dot moves during its own 40 % of the period, 20 % after the previous one.
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    const double begin = 0.2 * index;
    // Dot 1 moves from phase 0.2 to 0.6. The cap leaves index 4 just 0.8 to 1.0, and index 5 would
    // have no width to divide by, so index must stay below 5.
    const double end = std::min(0.4 + 0.2 * index, 1.0);
    const double t = std::clamp((phase - begin) / (end - begin), 0.0, 1.0);
    double v = easeOut.valueForProgress(t);
    // Folds the curve into a way out and back: 0.25 gives -2, 0.5 the peak of -4, 0.8 gives -1.6.
    // At both ends of t the result is 0, so a dot rests outside its window.
    if (v >= 0.5)
        v = 1.0 - v;
    return v * -8.0;
}

} // namespace tessaly::widgets
