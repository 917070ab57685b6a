/*
 * Runs the activity status screen over a fake source in place of a Matrix client, so a test can
 * hold, fail or release a load or save and look at the screen in between. The fake reaches the
 * controller through a static factory, which has to be set before the screen is shown. In the
 * fake, current is the status that a load gives, reads counts the loads, and saved lists the saves
 * that went through, without held or failed ones.
 */
#include "tests/features/profile/activity_status_scene.h"
#include "tests/features/profile/fake_activity_status_source.h"

#include <QColor>
#include <QQmlContext>
#include <QQmlProperty>

namespace tessaly::features::profile {
namespace {

using core::ActivityStatusKind;
using core::ActivityStatusSelection;

const QString kLoadFailed = QStringLiteral("Không thể tải trạng thái hoạt động. Vui lòng thử lại.");
const QString kSaveFailed = QStringLiteral("Không thể cập nhật trạng thái hoạt động. Vui lòng thử lại.");

class ActivityStatusScreenTest : public ActivityStatusSceneOver<> {
protected:
    void SetUp() override
    {
        ActivityStatusSceneOver::SetUp();
        // Set before any screen is shown. The factory leads to fake_, so it must not be used after
        // this fixture is gone.
        ActivityStatusController::setSourceFactoryForTesting(fake_.factory());
    }
    void TearDown() override
    {
        // Close the screen first, then drop the factory. It is static, so if it stayed set, the
        // next test in the process would still get this fake.
        closeScreen();
        ActivityStatusController::setSourceFactoryForTesting({});
        ActivityStatusSceneOver::TearDown();
    }
    // Opens the screen over the status given and waits for its rows.
    void openWith(ActivityStatusKind kind)
    {
        fake_.current = ActivityStatusSelection{kind};
        showScreen();
        ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusList")); }));
    }

    FakeActivityStatus fake_;
};

TEST_F(ActivityStatusScreenTest, TheFourOptionsShowInOrderWithTheirDotsAndTheReadStatusMarked)
{
    // Holding the load keeps the screen in its loading state, so the title and the spinner can be
    // checked before any status is known.
    fake_.hold = true;
    fake_.current = ActivityStatusSelection{ActivityStatusKind::busy};
    showScreen();
    EXPECT_EQ(text(QStringLiteral("appBarTitle")), QStringLiteral("Trạng thái hoạt động"));
    EXPECT_TRUE(visible(QStringLiteral("activityStatusLoading")));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusList")));
    fake_.release();
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusList")); }));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusLoading")));
    EXPECT_EQ(text(QStringLiteral("activityStatusHeading")), QStringLiteral("Trạng thái hiện tại"));
    shoot(QStringLiteral("activity_status"));

    struct Row {
        const char* kind;
        const char* label;
        QRgb colour;
    };
    // Rows in the order expected on the screen, from the top down. Colours are 0xAARRGGBB with
    // full opacity.
    const Row rows[] = {{"online", "Trực tuyến", 0xFF22C55E},
                        {"busy", "Bận", 0xFFEF4444},
                        {"away", "Vắng mặt", 0xFFF59E0B},
                        {"hidden", "Ẩn", 0xFF64748B}};
    // Starts below zero so that a first row at y 0 still counts as lower than the one "above" it.
    qreal above = -1;
    for (const Row& row : rows) {
        const QString key = QStringLiteral("activity-status-") + QLatin1String(row.kind);
        SCOPED_TRACE(key.toStdString());
        QQuickItem* tile = item(key);
        ASSERT_NE(tile, nullptr);
        EXPECT_GT(tile->mapToScene({0, 0}).y(), above) << "rows in the screen's order";
        above = tile->mapToScene({0, 0}).y();
        EXPECT_EQ(text(key + QStringLiteral("-label")), QString::fromUtf8(row.label));
        QQuickItem* dot = item(key + QStringLiteral("-dot"));
        EXPECT_EQ(dot->property("color").value<QColor>().rgba(), row.colour);
        // Accessible.name is an attached property, which QObject::property() doesn't reach;
        // QQmlProperty finds it with the help of the item's QML context.
        EXPECT_EQ(QQmlProperty::read(dot, QStringLiteral("Accessible.name"), qmlContext(dot)).toString(),
                  QString::fromUtf8(row.label));
        // Checks both ways: busy has to be marked, and the other three must not be.
        EXPECT_EQ(marked(QLatin1String(row.kind)), QLatin1String(row.kind) == QLatin1String("busy"));
    }
    EXPECT_FALSE(visible(QStringLiteral("activityStatusError")));
}

TEST_F(ActivityStatusScreenTest, PickingARowMarksItAtOnceAndDisablesTheRowsUntilTheSaveEnds)
{
    openWith(ActivityStatusKind::online);
    // Held only after the rows are there, so it is the save that waits and not the load.
    fake_.hold = true;
    pick(QStringLiteral("busy"));
    EXPECT_TRUE(marked(QStringLiteral("busy")));
    EXPECT_FALSE(marked(QStringLiteral("online")));
    EXPECT_TRUE(visible(QStringLiteral("activityStatusSaving")));
    for (const char* kind : {"online", "busy", "away", "hidden"})
        EXPECT_FALSE(item(QStringLiteral("activity-status-") + QLatin1String(kind))->isEnabled()) << kind;
    // The mark has moved although nothing is saved yet: the screen doesn't wait for the source
    // before it shows the choice.
    EXPECT_TRUE(fake_.saved.empty());

    fake_.release();
    ASSERT_TRUE(until([&] { return !controller()->saving(); }));
    EXPECT_EQ(fake_.saved, std::vector{ActivityStatusKind::busy});
    EXPECT_FALSE(visible(QStringLiteral("activityStatusSaving")));
    EXPECT_TRUE(item(QStringLiteral("activity-status-away"))->isEnabled());

    // The marked row saves again when picked.
    fake_.hold = false;
    pick(QStringLiteral("busy"));
    ASSERT_TRUE(until([&] { return !controller()->saving(); }));
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments; the
    // single-element list above needs none.
    EXPECT_EQ(fake_.saved, (std::vector{ActivityStatusKind::busy, ActivityStatusKind::busy}));
}

TEST_F(ActivityStatusScreenTest, AFailedSaveKeepsTheChosenRowMarkedAndTheNextPickClearsItsText)
{
    openWith(ActivityStatusKind::online);
    fake_.saveFails = true;
    pick(QStringLiteral("away"));
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusError")); }));
    EXPECT_EQ(text(QStringLiteral("activityStatusError")), kSaveFailed);
    EXPECT_TRUE(marked(QStringLiteral("away")));
    // The choice is not rolled back, so after a failure the marked row can differ from the status
    // that the source holds.
    EXPECT_FALSE(marked(QStringLiteral("online"))) << "the earlier status is not restored";
    EXPECT_FALSE(controller()->saving());

    fake_.saveFails = false;
    // Holds the next save, so a missing error text at this point is due to the pick itself and not
    // to the save's success.
    fake_.hold = true;
    pick(QStringLiteral("hidden"));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusError"))) << "cleared as the pick starts";
    fake_.release();
    ASSERT_TRUE(until([&] { return !controller()->saving(); }));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusError")));
    // The failed "away" is not in the list; only the pick that went through is.
    EXPECT_EQ(fake_.saved, std::vector{ActivityStatusKind::hidden});
}

TEST_F(ActivityStatusScreenTest, AFailedLoadOffersARetryThatKeepsItsViewUntilALoadSucceeds)
{
    // No status has been given to the fake, and that makes the first load fail.
    showScreen();
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusLoadFailed")); }));
    EXPECT_EQ(text(QStringLiteral("activityStatusLoadError")), kLoadFailed);
    EXPECT_EQ(text(QStringLiteral("activityStatusRetry")), QStringLiteral("Thử lại"));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusLoading")));

    // A retry that fails again, and one that is still running, keep the error view.
    click(item(QStringLiteral("activityStatusRetry")));
    // The count covers the first load and this retry. Waiting for it makes sure that the error
    // view below is the one after the second attempt.
    ASSERT_TRUE(until([&] { return fake_.reads == 2; }));
    EXPECT_TRUE(visible(QStringLiteral("activityStatusLoadFailed")));
    fake_.hold = true;
    fake_.current = ActivityStatusSelection{ActivityStatusKind::hidden};
    click(item(QStringLiteral("activityStatusRetry")));
    // Checked without a wait: the third read starts during the click.
    EXPECT_EQ(fake_.reads, 3);
    EXPECT_TRUE(visible(QStringLiteral("activityStatusLoadFailed")));
    // The spinner belongs to the first load; a running retry leaves the error view in place.
    EXPECT_FALSE(visible(QStringLiteral("activityStatusLoading")));

    fake_.release();
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusList")); }));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusLoadFailed")));
    EXPECT_FALSE(visible(QStringLiteral("activityStatusError")));
    EXPECT_TRUE(marked(QStringLiteral("hidden")));
}

TEST_F(ActivityStatusScreenTest, ResultsArrivingAfterTheScreenClosedChangeNothing)
{
    fake_.hold = true;
    fake_.current = ActivityStatusSelection{ActivityStatusKind::away};
    showScreen();
    // The load is still pending here, so its result is delivered to a screen that no longer
    // exists.
    closeScreen();
    fake_.release();
    // Lets any queued work run while the fixture is still alive. A late result that touched the
    // closed screen would show up here as a QML warning or a crash.
    settle();
    EXPECT_EQ(fake_.reads, 1);
}

TEST_F(ActivityStatusScreenTest, TheLabelsFollowTheInterfaceLanguage)
{
    openWith(ActivityStatusKind::online);
    struct Case {
        const char* language;
        const char* title;
        const char* busy;
    };
    const Case cases[] = {{"en", "Activity status", "Busy"}, {"km", "ស្ថានភាពសកម្មភាព", "រវល់"}, {"zh", "活动状态", "忙碌"}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.language);
        // The language changes while the screen is open, and the texts have to follow without a
        // new load or a new screen.
        controller()->setLanguageCode(QString::fromLatin1(entry.language));
        settle();
        EXPECT_EQ(text(QStringLiteral("appBarTitle")), QString::fromUtf8(entry.title));
        EXPECT_EQ(text(QStringLiteral("activity-status-busy-label")), QString::fromUtf8(entry.busy));
    }
}

TEST_F(ActivityStatusScreenTest, WithoutAMatrixClientTheLoadFailsWithItsText)
{
    // Takes away the factory that SetUp installed, so the controller falls back to its own source,
    // which has no Matrix client here.
    ActivityStatusController::setSourceFactoryForTesting({});
    showScreen();
    ASSERT_TRUE(until([&] { return visible(QStringLiteral("activityStatusLoadFailed")); }));
    EXPECT_EQ(text(QStringLiteral("activityStatusLoadError")), kLoadFailed);
    // Proves that the failure didn't come from the fake, which also fails when no status is set.
    EXPECT_EQ(fake_.reads, 0);
}

} // namespace
} // namespace tessaly::features::profile
