/*
 * Checks how a keyed list model turns a whole new list into separate row changes, and where a
 * row's key comes from. The helpers build device maps and read keys back, from the model or from a
 * plain list. Each case fills the model, attaches a ModelMirror, sets the next list and compares
 * what the mirror saw with the expected changes.
 */
#include "shared/widgets/lists/keyed_rows.h"
#include "tests/support/model_mirror.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

using Touched = testing::ModelMirror::Touched;

QVariantMap device(const QString& id, const QString& name = QStringLiteral("Laptop"))
{
    return {{QStringLiteral("deviceId"), id}, {QStringLiteral("displayName"), name}};
}

QVariantList devices(int count)
{
    QVariantList rows;
    // The number is padded to three digits, so row 7 is D007 and row 250 is D250, the key the
    // rename case expects.
    for (int i = 0; i < count; ++i)
        rows << device(QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0')));
    return rows;
}

// Serves ModelMirror as its key reader: a map row gives its deviceId, and a row of another type is
// its own key.
QString keyOf(const QAbstractItemModel& model, int row)
{
    const QVariant data = model.index(row, 0).data(KeyedRows::ModelDataRole);
    return data.typeId() == QMetaType::QVariantMap ? data.toMap().value(QStringLiteral("deviceId")).toString()
                                                   : data.toString();
}

QStringList keysOf(const QVariantList& rows)
{
    QStringList keys;
    for (const QVariant& row : rows)
        keys << row.toMap().value(QStringLiteral("deviceId")).toString();
    return keys;
}

TEST(KeyedRows, ANewListTouchesOnlyTheRowsItChanges)
{
    const QVariantList base = devices(500);
    QVariantList renamed = base;
    renamed[250] = device(QStringLiteral("D250"), QStringLiteral("Điện thoại"));
    QVariantList signedOut = base;
    // The higher index goes first: with row 10 gone the list would hold 499 rows and index 499
    // would lie past its end.
    signedOut.removeAt(499);
    signedOut.removeAt(10);
    QVariantList added = base;
    added.insert(0, device(QStringLiteral("NEW")));
    QVariantList raised = base;
    raised.move(300, 0);
    QVariantList swapped = base;
    swapped.swapItemsAt(1, 2);
    // Touched lists rows inserted, rows removed, moves, and the keys of rows whose data changed. A
    // swap of neighbours counts as one move.
    const std::pair<const char*, std::pair<QVariantList, Touched>> cases[] = {
        {"the same list", {base, {}}},
        {"a rename", {renamed, {0, 0, 0, {"D250"}}}},
        {"two signed out", {signedOut, {0, 2, 0, {}}}},
        {"a new one on top", {added, {1, 0, 0, {}}}},
        {"one moved to the top", {raised, {0, 0, 1, {}}}},
        {"two neighbours swapped", {swapped, {0, 0, 1, {}}}},
        {"all gone", {{}, {0, 500, 0, {}}}},
    };
    for (const auto& [why, expected] : cases) {
        SCOPED_TRACE(why);
        const auto& [next, touched] = expected;
        KeyedRows model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setKeyField(QStringLiteral("deviceId"));
        model.setRows(base);
        // The mirror is attached after the first fill, so it records the changes of the second
        // setRows only.
        testing::ModelMirror mirror(model, keyOf);
        model.setRows(next);
        EXPECT_EQ(mirror.touched(), touched);
        EXPECT_EQ(mirror.keys(), keysOf(next)) << "the view's copy ends as the model";
        EXPECT_EQ(mirror.resets, 0);
        EXPECT_EQ(model.rowList(), next);
    }
}

TEST(KeyedRows, KeysRowsByTheFieldWheneverItIsSetAndPlainValuesByThemselves)
{
    KeyedRows model;
    model.setRows(devices(3));
    model.setKeyField(QStringLiteral("deviceId"));
    EXPECT_EQ(model.count(), 3) << "rows given before the field are laid out again by it";

    model.setRows({device(QStringLiteral("A")), device(QStringLiteral("A"), QStringLiteral("again")),
                   device(QStringLiteral("B"))});
    EXPECT_EQ(keysOf(model.rowList()), (QStringList{"A", "B"})) << "a repeated key is dropped";
    // Of the two A rows the first one stays, so the name is Laptop and not "again".
    EXPECT_EQ(model.rowList().first().toMap().value(QStringLiteral("displayName")), QStringLiteral("Laptop"));

    KeyedRows ids;
    ids.setRows({QStringLiteral("@a:hs"), QStringLiteral("@b:hs"), QStringLiteral("@a:hs")});
    EXPECT_EQ(ids.rowList(), (QVariantList{QStringLiteral("@a:hs"), QStringLiteral("@b:hs")}));
    EXPECT_EQ(ids.index(1).data(KeyedRows::ModelDataRole), QStringLiteral("@b:hs"));
    // Two rows are left once the repeated id is dropped, so row 2 is out of range and gives an
    // invalid QVariant.
    EXPECT_FALSE(ids.index(2).data(KeyedRows::ModelDataRole).isValid());
}

} // namespace
} // namespace tessaly::widgets
