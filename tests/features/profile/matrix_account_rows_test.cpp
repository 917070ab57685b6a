/*
 * Checks the list of rows that describes a Matrix account: which rows appear, in which order, with
 * what text and which can be copied. Inputs combine a few direct fields with a map of resolved
 * values, and matrixAccountRows turns them into rows in one call. A row with nothing to show is
 * either given a fallback text or left out, and the tests tell these apart by key and not by
 * position.
 */
#include "features/profile/account/matrix_account_rows.h"

#include <gtest/gtest.h>

namespace tessaly::features::profile {
namespace {

QStringList keysOf(const QList<MatrixAccountRow>& rows)
{
    QStringList keys;
    for (const MatrixAccountRow& row : rows)
        keys.append(row.key);
    return keys;
}

QString valueOf(const QList<MatrixAccountRow>& rows, const QString& key)
{
    for (const MatrixAccountRow& row : rows) {
        if (row.key == key)
            return row.value;
    }
    // A marker that no row is expected to hold, so a missing row is told apart from one whose
    // value is empty.
    return QStringLiteral("<absent>");
}

TEST(MatrixAccountRowsTest, AFullMapGivesAllThirteenRowsInOrderAndOnlyTheIdIsCopyable)
{
    MatrixAccountInputs inputs;
    inputs.displayName = QStringLiteral("An");
    inputs.userId = QStringLiteral("@an:cty.vn");
    inputs.deviceId = QStringLiteral("DEV1");
    // These nine entries give nine rows, with devicesCount shown under the key "devices". The id,
    // the name and the device id come from the fields above, and the encryption row is a fixed
    // text, which makes thirteen.
    inputs.resolved = {{"homeserver", "cty.vn"},       {"serverRole", "Quản trị viên"}, {"userType", "Nhân viên"},
                       {"accountStatus", "Đã khóa"},   {"externalIds", "oidc:an"},      {"createdAt", "01/02/2024"},
                       {"timezone", "Asia/Ho_Chi_Minh"}, {"devicesCount", "2"},        {"extraServerFields", "a: 1\nb: 2"}};
    const QList<MatrixAccountRow> rows = matrixAccountRows(inputs);
    EXPECT_EQ(keysOf(rows), (QStringList{"userId", "displayName", "homeserver", "deviceId", "devices", "serverRole",
                                         "userType", "accountStatus", "externalIds", "createdAt", "timezone",
                                         "encryption", "extraServerFields"}));
    // Stops the test here on a wrong size, since the lines below index up to 12.
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows[0].label, QStringLiteral("Định danh Matrix ID"));
    EXPECT_EQ(rows[11].value, QStringLiteral("E2EE Olm / Megolm đa thiết bị"));
    EXPECT_EQ(rows[12].value, QStringLiteral("a: 1\nb: 2"));
    for (const MatrixAccountRow& row : rows)
        EXPECT_EQ(row.copyable, row.key == QLatin1String("userId")) << row.key.toStdString();
}

TEST(MatrixAccountRowsTest, MissingValuesFallBackOrLeaveTheirRowOut)
{
    struct Case {
        const char* name;
        MatrixAccountInputs inputs;
        const char* key;
        const char* value;
    };
    // Every case starts from an id and a default host and changes only what it is about, so an
    // expected fallback cannot come from some other missing input.
    const auto with = [](auto change) {
        MatrixAccountInputs inputs;
        inputs.userId = QStringLiteral("@an:cty.vn");
        inputs.defaultHomeserverHost = QStringLiteral("matrix.default.vn");
        change(inputs);
        return inputs;
    };
    const Case cases[] = {
        {"empty id", with([](auto& in) { in.userId.clear(); }), "userId", "Chưa xác định"},
        {"empty name", with([](auto&) {}), "displayName", "Chưa đặt tên hiển thị"},
        {"no homeserver", with([](auto&) {}), "homeserver", "matrix.default.vn"},
        {"no device id", with([](auto&) {}), "deviceId", "Hiện tại"},
        {"no status", with([](auto&) {}), "accountStatus", "Đang hoạt động"},
        {"client count", with([](auto& in) { in.clientDeviceCount = 3; }), "devices", "3 thiết bị đã đăng ký khóa"},
        {"map count wins", with([](auto& in) {
             in.clientDeviceCount = 3;
             in.resolved.insert(QStringLiteral("devicesCount"), QStringLiteral("5"));
         }),
         "devices", "5 thiết bị đã đăng ký khóa"},
        {"no keys known", with([](auto&) {}), "devices", "<absent>"},
        {"client count without id", with([](auto& in) {
             in.userId.clear();
             in.clientDeviceCount = 3;
         }),
         "devices", "<absent>"},
        {"blank role", with([](auto& in) { in.resolved.insert(QStringLiteral("serverRole"), QStringLiteral("  ")); }),
         "serverRole", "<absent>"},
        {"no timezone", with([](auto&) {}), "timezone", "<absent>"},
        {"english", with([](auto& in) { in.languageCode = QStringLiteral("en"); }), "deviceId", "Current"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(valueOf(matrixAccountRows(entry.inputs), QString::fromLatin1(entry.key)), QString::fromUtf8(entry.value));
    }
}

TEST(MatrixAccountRowsTest, EmptyInputsKeepOnlyTheRowsWithFallbacksAndNoCopyButton)
{
    // These five rows have a text for every situation. The homeserver row also has a fallback, but
    // that one comes from the inputs and is empty here.
    const QList<MatrixAccountRow> rows = matrixAccountRows({});
    EXPECT_EQ(keysOf(rows), (QStringList{"userId", "displayName", "deviceId", "accountStatus", "encryption"}))
        << "the homeserver row needs a default host to show";
    // The id row is still shown with its fallback text, which is no id and so must not be offered
    // for copying.
    EXPECT_FALSE(rows[0].copyable);
}

} // namespace
} // namespace tessaly::features::profile
