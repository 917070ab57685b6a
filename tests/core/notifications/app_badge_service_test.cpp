/*
 * Checks the label that shows an unread count, when it is sent out and what the service remembers
 * afterwards. An update clamps the count, turns it into a label and hands that to a sink, whose
 * answer decides whether the count is remembered as shown. The fixture's sink records each label
 * and can be told to refuse or throw.
 */
#include "core/notifications/app_badge_service.h"

#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::core {
namespace {

const QString plain = QStringLiteral("Tessaly@Orvex");

TEST(AppBadgeLabelTest, PrefixesCountCappedAt99Plus)
{
    // 99 is the last count written out and 100 is the first to become 99+. Zero and negative
    // counts give the label without a prefix.
    const std::pair<int, QString> cases[] = {
        {0, plain},
        {1, QStringLiteral("(1) Tessaly@Orvex")},
        {99, QStringLiteral("(99) Tessaly@Orvex")},
        {100, QStringLiteral("(99+) Tessaly@Orvex")},
        {9999, QStringLiteral("(99+) Tessaly@Orvex")},
        {-3, plain},
    };
    for (const auto& [count, label] : cases)
        EXPECT_EQ(AppBadgeService::labelFor(count), label) << count;
}

// The service is process-wide: each test gives it a fresh recording sink
// and forces a blank badge so no earlier count is remembered.
class AppBadgeServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppLogService::clear();
        service().setLabelSink([this](const QString& label, const QColor&) {
            // Recorded before the sink refuses or throws, so failed attempts appear in shown_ too.
            shown_ << label;
            if (throws_)
                throw std::runtime_error("window gone");
            return accepts_;
        });
        service().updateBadgeCount(0, true, true);
        // The forced blank update has just added a label, so the list is emptied for the test's
        // own labels.
        shown_.clear();
    }

    // The sink captures this fixture, while the service lives on; it must be dropped before the
    // fixture is destroyed.
    void TearDown() override { service().setLabelSink({}); }

    static AppBadgeService& service() { return AppBadgeService::instance(); }

    QStringList shown_;
    bool accepts_ = true;
    bool throws_ = false;

private:
    DebugConsoleCapture quietConsole_;
};

TEST_F(AppBadgeServiceTest, DisabledShowsPlainLabelWhateverTheCount)
{
    service().updateBadgeCount(3);
    service().updateBadgeCount(7, false);

    EXPECT_EQ(shown_, (QStringList{QStringLiteral("(3) Tessaly@Orvex"), plain}));
    // The requested count is kept while the badge is disabled, so it can differ from the count
    // shown, here 7 against 0.
    EXPECT_EQ(service().requestedCount(), 7);
    EXPECT_EQ(service().lastShownCount(), 0);
}

TEST_F(AppBadgeServiceTest, UnchangedCountIsShownAgainOnlyWhenForced)
{
    service().updateBadgeCount(4);
    service().updateBadgeCount(4);
    // The second call matches the remembered count and never reaches the sink.
    EXPECT_EQ(shown_.size(), 1);

    service().updateBadgeCount(4, true, true);
    EXPECT_EQ(shown_, QStringList(2, QStringLiteral("(4) Tessaly@Orvex")));

    // Disabling with no unread was already blank: nothing to show.
    service().updateBadgeCount(0);
    service().updateBadgeCount(12, false);
    // Two labels for 4 and one blank for 0 make three; the disabled 12 counts as 0 and adds none.
    EXPECT_EQ(shown_.size(), 3);
}

TEST_F(AppBadgeServiceTest, ClampsRequestedCount)
{
    // Stored counts stay within 0 to 9999, apart from the label's own cap: 123456 is remembered as
    // 9999 and shown as 99+.
    const std::pair<int, int> cases[] = {{123456, 9999}, {9999, 9999}, {-5, 0}, {42, 42}};
    for (const auto& [count, clamped] : cases) {
        SCOPED_TRACE(count);
        // Forced because the first two rows both clamp to 9999, and the second would otherwise be
        // skipped as unchanged.
        service().updateBadgeCount(count, true, true);
        EXPECT_EQ(service().requestedCount(), clamped);
        EXPECT_EQ(service().lastShownCount(), clamped);
        EXPECT_EQ(shown_.last(), AppBadgeService::labelFor(clamped));
    }
}

TEST_F(AppBadgeServiceTest, FailedShowForgetsCountAndWarns)
{
    struct Case {
        const char* name;
        bool accepts;
        bool throws;
    };
    // The throwing row would accept the label, so only the exception can make it fail.
    const Case cases[] = {{"sink returns false", false, false}, {"sink throws", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().updateBadgeCount(0, true, true);
        AppLogService::clear();
        shown_.clear();

        accepts_ = c.accepts;
        throws_ = c.throws;
        service().updateBadgeCount(6);
        // Neither the old 0 nor the new 6 is kept: after a failure it is unknown what is on show.
        EXPECT_EQ(service().lastShownCount(), std::nullopt);
        const LogEntry warning = AppLogService::logs().last();
        EXPECT_EQ(warning.level(), LogLevel::warn);
        EXPECT_EQ(warning.tag(), QStringLiteral("BADGE"));
        EXPECT_EQ(warning.message(), QStringLiteral("Không cập nhật được huy hiệu: 6"));

        accepts_ = true;
        throws_ = false;
        // The same count, not forced, gets through only because the failure cleared the remembered
        // one. Both attempts at 6 were recorded, hence two labels below.
        service().updateBadgeCount(6);
        EXPECT_EQ(shown_, QStringList(2, QStringLiteral("(6) Tessaly@Orvex")));
        EXPECT_EQ(service().lastShownCount(), 6);
        EXPECT_EQ(AppLogService::logs().size(), 2); // no second warning
    }
}

TEST_F(AppBadgeServiceTest, NoSinkShowsNothingAndWarnsNothing)
{
    service().setLabelSink({});
    service().updateBadgeCount(5, true, true);

    EXPECT_EQ(service().lastShownCount(), std::nullopt);
    // The log was cleared before the forced blank update in SetUp, so this total covers that
    // update as well as the one without a sink.
    EXPECT_EQ(AppLogService::logs().size(), 1);
}

} // namespace
} // namespace tessaly::core
