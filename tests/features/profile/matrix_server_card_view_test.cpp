/*
 * Loads small QML scenes with the Matrix account card and its sheet and reads back the values
 * shown in their rows. The card gets its inputs as scene properties, while the sheet gets them as
 * arguments of its show function. rowValue() turns a row into one comparable string, so a missing
 * row can be listed beside the filled ones. The fixture's window is 1000 px high, and the sheet's
 * expected heights are fractions of that. The last test also uses the router, both to read the
 * location and to see when it changes.
 */
#include "tests/features/chat/qml_scene_fixture.h"
#include "app/router_provider.h"
#include "platform/router/router.h"

#include <QQuickItem>
#include <QTest>

namespace tessaly::features::profile {
namespace {

// Leaves out homeserver, deviceId, userType and timezone on purpose: the first two rows must then
// show fallbacks and the last two must not appear.
const QVariantMap kLoaded{{QStringLiteral("serverRole"), QStringLiteral("Quản trị viên")},
                          {QStringLiteral("devicesCount"), QStringLiteral("3")},
                          {QStringLiteral("extraServerFields"), QStringLiteral("shadow_banned: false")}};

// The account card and sheet offscreen over a loaded map, without a session.
class MatrixServerCardTest : public chat::QmlSceneFixtureOver<> {
protected:
    // The height of 1000 makes the sheet's fractions easy to read in pixels: 0.45 is 450, 0.72 is
    // 720 and 0.92 is 920.
    MatrixServerCardTest() : chat::QmlSceneFixtureOver<>(QSize(560, 1000)) {}

    // Looks up the row below root first and the value inside that row, because the rows share one
    // object name for their values. A missing row, a missing value and a hidden value all give
    // "<absent>".
    QString rowValue(const QString& key, QQuickItem* root)
    {
        QQuickItem* row = find(QStringLiteral("matrixAccountRow_") + key, root);
        QQuickItem* value = row ? find(QStringLiteral("matrixAccountValue"), row) : nullptr;
        return value && value->isVisible() ? value->property("text").toString() : QStringLiteral("<absent>");
    }
    QString location() { return providers_.read(app::routerProvider).current().location.text; }
};

TEST_F(MatrixServerCardTest, TheInlineCardShowsTheRowsWithTheirFallbacks)
{
    // The null display name makes the card choose its placeholder, and the user id supplies the
    // homeserver: "@an:cty.vn" gives "cty.vn".
    show(QStringLiteral("import Tessaly.Profile\nMatrixServerCard { width: 528 }"),
         {{QStringLiteral("displayName"), QString()},
          {QStringLiteral("userId"), QStringLiteral("@an:cty.vn")},
          {QStringLiteral("loaded"), kLoaded}});
    // The count "3" from the map comes out inside a sentence, while serverRole and
    // extraServerFields are shown unchanged.
    const std::pair<const char*, const char*> rows[] = {
        {"userId", "@an:cty.vn"},
        {"displayName", "Chưa đặt tên hiển thị"},
        {"homeserver", "cty.vn"},
        {"deviceId", "Hiện tại"},
        {"devices", "3 thiết bị đã đăng ký khóa"},
        {"serverRole", "Quản trị viên"},
        {"accountStatus", "Đang hoạt động"},
        {"encryption", "E2EE Olm / Megolm đa thiết bị"},
        {"extraServerFields", "shadow_banned: false"},
        {"userType", "<absent>"},
        {"timezone", "<absent>"},
    };
    for (const auto& [key, value] : rows) {
        // Adds the key to a failure message, since the rows share one expectation.
        SCOPED_TRACE(key);
        EXPECT_EQ(rowValue(QString::fromLatin1(key), scene_), QString::fromUtf8(value));
    }
    EXPECT_EQ(text(QStringLiteral("matrixServerCardTitle")), QStringLiteral("Thông tin Tài khoản & Máy chủ Matrix"));
    EXPECT_TRUE(shown(item(QStringLiteral("matrixAccountCopy"), find(QStringLiteral("matrixAccountRow_userId"), scene_))));
}

TEST_F(MatrixServerCardTest, TheSheetOpensAtSeventyTwoPercentWithTheInputsOfThatMoment)
{
    show(QStringLiteral("import QtQuick\nimport Tessaly.Profile\nItem { MatrixServerAccountSheet { objectName: \"sheet\" } }"));
    QObject* sheet = popup(QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    // The arguments are wrapped as QVariant because an untyped QML function parameter has that
    // type in the meta-object, and a lookup by name needs matching types.
    QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QString()), Q_ARG(QVariant, QString()),
                              Q_ARG(QVariant, kLoaded));
    settle();
    ASSERT_TRUE(sheet->property("opened").toBool() || sheet->property("visible").toBool());
    EXPECT_DOUBLE_EQ(sheet->property("height").toReal(), 0.72 * 1000);
    EXPECT_DOUBLE_EQ(sheet->property("minimumExtent").toReal(), 0.45);
    EXPECT_DOUBLE_EQ(sheet->property("maximumExtent").toReal(), 0.92);
    QQuickItem* content = contentOf(sheet);
    // With an empty user id the row stays and shows a placeholder, but its copy button goes.
    EXPECT_EQ(rowValue(QStringLiteral("userId"), content), QStringLiteral("Chưa xác định"));
    EXPECT_FALSE(shown(find(QStringLiteral("matrixAccountCopy"), content)));
    EXPECT_EQ(rowValue(QStringLiteral("devices"), content), QStringLiteral("3 thiết bị đã đăng ký khóa"));
}

TEST_F(MatrixServerCardTest, DraggingTheHandleKeepsTheSheetBetweenFortyFiveAndNinetyTwoPercent)
{
    show(QStringLiteral("import QtQuick\nimport Tessaly.Profile\nItem { MatrixServerAccountSheet { objectName: \"sheet\" } }"));
    QObject* sheet = popup(QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QString()), Q_ARG(QVariant, QString()),
                              Q_ARG(QVariant, QVariantMap()));
    settle();
    // The handle moves with the sheet, so its centre is looked up again before each drag. A
    // negative distance pulls the sheet up.
    const auto drag = [&](int by) {
        QQuickItem* handle = find(QStringLiteral("matrixServerSheetHandle"), contentOf(sheet));
        ASSERT_NE(handle, nullptr);
        const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, from);
        // Sends the move in 20 parts, as a hand would: for -100 the pointer goes 5 px further at
        // each step.
        for (int step = 1; step <= 20; ++step)
            QTest::mouseMove(&view_.window(), from + QPoint(0, by * step / 20));
        QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, from + QPoint(0, by));
        settle();
    };
    drag(-100);
    // From 720, 100 px up gives about 820; the margin of 30 leaves room for movement lost before
    // the drag takes hold.
    EXPECT_NEAR(sheet->property("height").toReal(), 820, 30) << "up by a tenth of the window";
    // About 820 + 600 would exceed the window, so the height stops at 0.92 * 1000 = 920.
    drag(-600);
    EXPECT_DOUBLE_EQ(sheet->property("height").toReal(), 920);
    // 920 - 700 = 220 lies below the minimum, so the height stops at 450.
    drag(700);
    EXPECT_DOUBLE_EQ(sheet->property("height").toReal(), 450);
}

TEST_F(MatrixServerCardTest, BothWaysToTheSessionsLeadToSessionManagementAndTheSheetClosesFirst)
{
    show(QStringLiteral("import QtQuick\nimport Tessaly.Profile\nItem { MatrixServerCard { width: 528 }\n"
                        "MatrixServerAccountSheet { objectName: \"sheet\" } }"));
    click(item(QStringLiteral("matrixServerCardManage")));
    EXPECT_EQ(location(), QStringLiteral("/security/session-management"));

    // Leaves the sessions route, or the second location check would pass on the first click's
    // result.
    providers_.read(app::routerProvider).go(QStringLiteral("/profile"));
    QObject* sheet = popup(QStringLiteral("sheet"));
    ASSERT_NE(sheet, nullptr);
    QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, QString()), Q_ARG(QVariant, QString()),
                              Q_ARG(QVariant, QVariantMap()));
    settle();
    // Starts as true, so the final check also fails when the router never reports a change.
    bool openWhenPushed = true;
    // Samples the sheet while the router reports the change; reading it after the click would not
    // tell which came first.
    QObject::connect(&providers_.read(app::routerProvider), &platform::router::Router::changed, sheet,
                     [&] { openWhenPushed = sheet->property("opened").toBool(); });
    click(find(QStringLiteral("matrixServerSheetSessions"), contentOf(sheet)));
    EXPECT_EQ(location(), QStringLiteral("/security/session-management"));
    EXPECT_FALSE(openWhenPushed);
}

} // namespace
} // namespace tessaly::features::profile
