/*
 * Covers the presence texts from formatter to view. PresenceFormatter words a last-active time
 * against a given now, ElapsedTimeNotifier works out when that wording next changes and fires
 * then, and PresenceLine joins the two and adds a dot colour. IndicatorRules is tested apart from
 * them, for typing dots, status labels and colours. The formatter and notifier tests use a fixed
 * or hand-moved clock, while PresenceLine is tested against the real one.
 */
#include "core/rooms/people/presence/presence_formatter.h"
#include "shared/widgets/presence/elapsed_time_notifier.h"
#include "shared/widgets/presence/indicator_rules.h"
#include "shared/widgets/presence/presence_line.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

using core::PresenceKind;
using core::PresenceVisualState;

const QDateTime kNow(QDate(2024, 5, 1), QTime(12, 0));

TEST(PresenceFormatterTest, WordsEachKindAndTheOfflineBuckets)
{
    struct Case {
        PresenceKind kind;
        // No value means no last-active time is known; a negative one puts it in the future.
        std::optional<qint64> secondsAgo;
        const char* label;
        PresenceVisualState state;
    };
    // Elapsed time is rounded down to the largest whole unit: 3600 + 59 * 60 = 7140 s is still 1
    // hour, 86399 s is 23 hours and 2 * 86400 + 5 s is 2 days. A time 30 s in the future counts as
    // 0 minutes.
    const Case cases[] = {
        {PresenceKind::online, std::nullopt, "Trực tuyến", PresenceVisualState::online},
        {PresenceKind::away, std::nullopt, "Đang vắng mặt", PresenceVisualState::away},
        {PresenceKind::offline, std::nullopt, "Không trực tuyến", PresenceVisualState::offline},
        {PresenceKind::offline, -30, "Hoạt động 0 phút trước", PresenceVisualState::offline},
        {PresenceKind::offline, 59 * 60 + 59, "Hoạt động 59 phút trước", PresenceVisualState::offline},
        {PresenceKind::offline, 3600, "Hoạt động 1 giờ trước", PresenceVisualState::offline},
        {PresenceKind::offline, 3600 + 59 * 60, "Hoạt động 1 giờ trước", PresenceVisualState::offline},
        {PresenceKind::offline, 25 * 3600, "Hoạt động 1 ngày trước", PresenceVisualState::offline},
        {PresenceKind::offline, 86399, "Hoạt động 23 giờ trước", PresenceVisualState::offline},
        {PresenceKind::offline, 2 * 86400 + 5, "Hoạt động 2 ngày trước", PresenceVisualState::offline},
        {PresenceKind::unknown, std::nullopt, "Không rõ trạng thái", PresenceVisualState::unknown},
        {PresenceKind::membershipOverride, std::nullopt, "Không rõ trạng thái", PresenceVisualState::unknown},
    };
    for (const auto& c : cases) {
        core::PresencePresentation presence{c.kind, std::nullopt, std::nullopt};
        if (c.secondsAgo)
            presence.lastActive = kNow.addSecs(-*c.secondsAgo);
        const auto formatted = core::PresenceFormatter::format(presence, kNow);
        EXPECT_EQ(formatted.label, QString::fromUtf8(c.label));
        EXPECT_EQ(formatted.state, c.state) << c.label;
    }
}

TEST(ElapsedTimeNotifierTest, TheNextBoundaryIsWhereTheLabelsNumberChanges)
{
    QDateTime now = kNow;
    // The notifier asks this function for the time and the lambda captures by reference, so a test
    // moves the clock by assigning to now.
    ElapsedTimeNotifier notifier([&] { return now; });
    const std::pair<qint64, qint64> cases[] = {
        {30, 60},                   // 30 s ago: at the minute
        {59 * 60 + 30, 3600},       // 59 min 30 s ago: at the hour
        {3600, 2 * 3600},           // exactly an hour: at two hours
        {25 * 3600, 2 * 86400},     // 25 h: at two days
        {-30, 60},                  // slightly in the future: a minute after it
    };
    for (const auto& [agoSeconds, boundarySeconds] : cases) {
        const QDateTime since = now.addSecs(-agoSeconds);
        // The boundary is counted from since, not from now: 25 h ago is in its first day, so the
        // label changes 2 * 86400 s after since.
        EXPECT_EQ(notifier.nextBoundaryFor(since), since.addSecs(boundarySeconds)) << agoSeconds;
    }
}

TEST(ElapsedTimeNotifierTest, FiresAtEachBoundaryAndReArmsForTheNext)
{
    const QDateTime since = kNow.addSecs(-60);
    // The clock stands 10 ms before the first minute is up, so the real timer has only a short
    // wait.
    QDateTime now = since.addMSecs(59'990);
    ElapsedTimeNotifier notifier([&] { return now; });
    notifier.subscribe(since);
    EXPECT_EQ(notifier.pendingBoundary(), since.addSecs(60));

    // The clock moves on by the time the timer fires.
    QObject::connect(&notifier, &ElapsedTimeNotifier::notified, [&] { now = since.addSecs(61); });
    EXPECT_TRUE(testing::awaitTask(testing::nextEmission(&notifier, &ElapsedTimeNotifier::notified)));
    // At 61 s the first minute is over, so the notifier has armed itself for the second one, at
    // 120 s.
    EXPECT_EQ(notifier.pendingBoundary(), since.addSecs(120));
    notifier.dispose();
    // Disposing drops the pending boundary as well as the timer's work.
    EXPECT_EQ(notifier.pendingBoundary(), std::nullopt);
}

TEST(PresenceLineTest, OnlyALastActiveTimeChangeReArmsItsTimer)
{
    PresenceLine line;
    line.setKind(Presence::Offline);
    // There is no notifier without a last-active time, because the label then has no number that
    // could grow old.
    EXPECT_EQ(line.notifier(), nullptr);
    EXPECT_EQ(line.label(), QStringLiteral("Không trực tuyến"));
    EXPECT_EQ(line.dotColor().rgba(), 0xFF64748Bu);

    // This line was given no clock, so the time is taken from the real one. Thirty seconds ago
    // leaves another 30 s before the label would change under the test.
    const QDateTime lastActive = QDateTime::currentDateTime().addSecs(-30);
    line.setLastActive(lastActive);
    // The pointer is kept to show below that a change of kind leaves the same notifier in place
    // with its boundary.
    const ElapsedTimeNotifier* notifier = line.notifier();
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(notifier->pendingBoundary(), lastActive.addSecs(60));
    EXPECT_EQ(line.label(), QStringLiteral("Hoạt động 0 phút trước"));

    line.setKind(Presence::Away);
    EXPECT_EQ(line.notifier(), notifier);
    EXPECT_EQ(notifier->pendingBoundary(), lastActive.addSecs(60));
    EXPECT_EQ(line.dotColor().rgba(), 0xFFF59E0Bu);

    // This is 2 h and 30 s before now, so the label says 2 hours and the next change comes 3 h
    // after that time.
    const QDateTime earlier = lastActive.addSecs(-2 * 3600);
    line.setKind(Presence::Offline);
    line.setLastActive(earlier);
    EXPECT_EQ(line.notifier()->pendingBoundary(), earlier.addSecs(3 * 3600));
    EXPECT_EQ(line.label(), QStringLiteral("Hoạt động 2 giờ trước"));

    // Without a last-active time the reference time formats the label.
    line.setReferenceTime(kNow);
    // An invalid QDateTime clears the last-active time, which removes the notifier and brings back
    // the plain offline label.
    line.setLastActive(QDateTime());
    EXPECT_EQ(line.notifier(), nullptr);
    EXPECT_EQ(line.label(), QStringLiteral("Không trực tuyến"));
}

TEST(PresenceLineTest, UnknownPresenceAndMembershipsGetNoDot)
{
    PresenceLine line;
    for (const auto kind : {Presence::Unknown, Presence::MembershipOverride}) {
        line.setKind(kind);
        EXPECT_FALSE(line.hasDot());
        EXPECT_EQ(line.label(), QStringLiteral("Không rõ trạng thái"));
    }
    line.setKind(Presence::Online);
    EXPECT_TRUE(line.hasDot());
    EXPECT_EQ(line.dotColor().rgba(), 0xFF22C55Eu);
    // The kind decides before the visual state: a membership override gets no dot even when the
    // state says online.
    EXPECT_FALSE(presenceDotColor(core::PresenceKind::membershipOverride, core::PresenceVisualState::online));
}

TEST(IndicatorRulesTest, TypingDotsMoveInTurnAndAllRestInTheLastFifth)
{
    IndicatorRules rules;
    for (int step = 0; step <= 20; ++step) {
        // Runs from 0.80 to 1.00 with both ends included, so the rest also holds where one cycle
        // meets the next.
        const double phase = 0.8 + 0.01 * step;
        for (int dot = 0; dot < 3; ++dot)
            EXPECT_DOUBLE_EQ(rules.typingDotOffset(phase, dot), 0.0) << phase << " " << dot;
    }
    // Dot 0 moves in the first 40 %, dot 1 from 20 %, dot 2 from 40 %; never more than 4 px up.
    EXPECT_LT(rules.typingDotOffset(0.1, 0), 0.0);
    // Dot 1 has not started at 0.1, since its turn begins at 0.2.
    EXPECT_DOUBLE_EQ(rules.typingDotOffset(0.1, 1), 0.0);
    EXPECT_LT(rules.typingDotOffset(0.3, 1), 0.0);
    EXPECT_DOUBLE_EQ(rules.typingDotOffset(0.3, 2), 0.0);
    // Dot 0 is back at rest by 0.5, as its turn ended at 0.4.
    EXPECT_DOUBLE_EQ(rules.typingDotOffset(0.5, 0), 0.0);
    // Samples the whole cycle in steps of 0.01. Offsets are negative upwards, so the bound is a
    // lower one.
    for (int step = 0; step <= 100; ++step)
        for (int dot = 0; dot < 3; ++dot)
            EXPECT_GE(rules.typingDotOffset(step / 100.0, dot), -4.0);
}

TEST(IndicatorRulesTest, LabelsAndClassificationOfTheStatusViews)
{
    IndicatorRules rules;
    // An active account gets an empty label, as there is nothing to report.
    EXPECT_EQ(rules.availabilityLabel(Availability::Active), QString());
    EXPECT_EQ(rules.availabilityLabel(Availability::Unavailable), QStringLiteral("Không hoạt động"));
    EXPECT_EQ(rules.availabilityLabel(Availability::Deactivated), QStringLiteral("Tài khoản đã vô hiệu hóa"));
    EXPECT_EQ(rules.membershipLabel(Membership::Banned), QStringLiteral("Đã bị chặn khỏi nhóm"));
    EXPECT_EQ(rules.membershipLabel(Membership::Invited), QStringLiteral("Đã mời — chờ tham gia"));
    EXPECT_EQ(rules.membershipColor(Membership::Banned).rgba(), 0xFFDC2626u);
    EXPECT_EQ(rules.membershipColor(Membership::Left).rgba(), 0xFF64748Bu);
    EXPECT_EQ(rules.membershipColor(Membership::Invited).rgba(), 0xFFD97706u);
    // Spaces around the status text do not keep it from being recognised.
    EXPECT_TRUE(rules.isAlarmingSenderStatus(QStringLiteral(" Đã khóa ")));
    EXPECT_TRUE(rules.isAlarmingSenderStatus(QStringLiteral("Đã bị chặn")));
    // Having left the room is an ordinary status and not an alarming one.
    EXPECT_FALSE(rules.isAlarmingSenderStatus(QStringLiteral("Đã rời phòng")));
}

} // namespace
} // namespace tessaly::widgets
