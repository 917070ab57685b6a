/*
 * Checks the small status widgets: presence, membership, availability and account badges by their
 * texts, colours and widths, and the typing dots by their movement. The badges are tested as one
 * column of cases, some with their inputs left unset to pin down the defaults. The typing tests
 * install a manual clock before the page is shown and then step to chosen moments, which makes the
 * dots' positions repeatable.
 */
#include "tests/support/manual_animation_driver.h"
#include "widgets_view_fixture.h"

namespace tessaly::widgets {
namespace {

class IndicatorsViewTest : public testing::WidgetsViewFixture {};

TEST_F(IndicatorsViewTest, ShowPresenceMembershipAndAvailability)
{
    // The 'joined' case sets no membership and 'active' no status, so both show what the widgets
    // do by default.
    show(QStringLiteral(
        "Column { PresenceIndicator { objectName: 'online'; presenceKind: Presence.Online }"
        " PresenceIndicator { objectName: 'unknown'; presenceKind: Presence.Unknown }"
        " MemberStatusIndicator { objectName: 'banned'; membership: Membership.Banned }"
        " MemberStatusIndicator { objectName: 'joined'; presenceKind: Presence.Away }"
        " PeerAvailabilityBadge { objectName: 'active' }"
        " PeerAvailabilityBadge { objectName: 'gone'; status: Availability.Deactivated }"
        " SenderAccountStatusBadge { objectName: 'blankSender'; label: '   ' }"
        " SenderAccountStatusBadge { objectName: 'locked'; label: ' Đã khóa ' }"
        " SenderAccountStatusBadge { objectName: 'left'; label: 'Đã rời phòng' } }"));
    auto* online = item("online");
    EXPECT_TRUE(descendant(online, "presence-indicator-dot")->isVisible());
    EXPECT_EQ(prop(descendant(online, "presence-indicator-label"), "text").toString(), QStringLiteral("Trực tuyến"));
    // The accessible name must match the visible label, so that a screen reader announces the same
    // status.
    EXPECT_EQ(prop(online, "Accessible.name").toString(), QStringLiteral("Trực tuyến"));
    auto* unknown = item("unknown");
    EXPECT_FALSE(descendant(unknown, "presence-indicator-dot")->isVisible());
    EXPECT_EQ(prop(descendant(unknown, "presence-indicator-label"), "text").toString(),
              QStringLiteral("Không rõ trạng thái"));

    // The indicator exposes its content through an item property. The cast gives null when nothing
    // is loaded there, and the assertion stops the test before it is used.
    auto* banned = qobject_cast<QQuickItem*>(prop(item("banned"), "item").value<QObject*>());
    ASSERT_TRUE(banned);
    EXPECT_EQ(prop(banned, "text").toString(), QStringLiteral("Đã bị chặn khỏi nhóm"));
    EXPECT_EQ(prop(banned, "color").value<QColor>().rgba(), 0xFFDC2626u);
    // With no membership to report, the indicator falls back to the presence dot, here in the
    // colour for being away.
    EXPECT_EQ(prop(descendant(item("joined"), "presence-indicator-dot"), "color").value<QColor>().rgba(),
              0xFFF59E0Bu);

    // An account in normal standing needs no badge, and a width of zero means it takes up no room
    // in a layout either.
    EXPECT_EQ(item("active")->implicitWidth(), 0);
    EXPECT_GT(item("gone")->implicitWidth(), 0);
    EXPECT_EQ(prop(item("gone"), "label").toString(), QStringLiteral("Tài khoản đã vô hiệu hóa"));
    // A label of blanks alone counts as no label.
    EXPECT_EQ(item("blankSender")->implicitWidth(), 0);
    // The spaces around the label do not keep it from being recognised as alarming; having left
    // the room is not alarming.
    EXPECT_TRUE(prop(item("locked"), "alarming").toBool());
    EXPECT_FALSE(prop(item("left"), "alarming").toBool());
}

TEST_F(IndicatorsViewTest, TypingDotsRiseInTurnAndRestTogetherAtTheEndOfEachPeriod)
{
    testing::ManualAnimationDriver clock;
    show(QStringLiteral("TypingIndicator { dotColor: 'gray' }"));
    // Measured in the page's coordinates, where y grows downwards: zero is the resting place and a
    // negative value means the dot has risen.
    const auto offsets = [&] {
        QList<double> values;
        for (auto* dot : descendants(page_, QStringLiteral("typing-dot")))
            values << dot->mapToItem(page_, QPointF()).y();
        return values;
    };
    ASSERT_EQ(offsets().size(), 3);
    // Early in the period the first dot is already up while the third has yet to start, which
    // shows that they move in turn.
    clock.advanceBy(200);
    EXPECT_LT(offsets().at(0), 0.0);
    EXPECT_DOUBLE_EQ(offsets().at(2), 0.0);
    clock.advanceBy(790); // 990 ms: past 80 % of the period
    // Rest is exact, so the three dots are compared with zero and not with a tolerance for
    // leftover movement.
    for (double y : offsets())
        EXPECT_DOUBLE_EQ(y, 0.0);
    clock.advanceBy(410); // 1,400 ms: the next period has begun
    EXPECT_LT(offsets().at(0), 0.0);
}

// Hidden, as while nobody types, the dots keep still and draw nothing.
TEST_F(IndicatorsViewTest, TypingDotsRestWhileHiddenAndRiseOnceShown)
{
    testing::ManualAnimationDriver clock;
    // The parent is hidden, not the indicator itself, so the dots have to follow their effective
    // visibility.
    show(QStringLiteral("Item { visible: false; TypingIndicator { objectName: 'dots' } }"));
    QQuickItem* dots = item("dots");
    clock.advanceBy(300);
    // The clock has moved on 300 ms, yet the phase is still at its start: the animation has not
    // run unseen.
    EXPECT_DOUBLE_EQ(prop(dots, "phase").toDouble(), 0.0);
    page_->setVisible(true);
    // The same 300 ms step now moves the phase, so visibility alone made the difference.
    clock.advanceBy(300);
    EXPECT_GT(prop(dots, "phase").toDouble(), 0.0);
}

} // namespace
} // namespace tessaly::widgets
