/*
 * Checks that the post list model turns a new list into the smallest set of row notices listed
 * here instead of a reset, so views keep the rows of posts that stay. Each case fills a model,
 * attaches a recorder, sets a second list and compares the notices, the return value and the final
 * ids. A last test covers a post whose content changes while its place does not.
 */
#include "features/social/models/feed_post_list_model.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The dates are a fixed instant, so two posts made from the same id and likes carry the same data.
// The check that an unchanged list returns false depends on it.
core::PostDto post(const QString& id, qint64 likes = 0)
{
    const QDateTime created = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);
    return core::PostDto({.id = id,
                          .content = u"Bài "_s + id,
                          .likesCount = likes,
                          .createdAt = created,
                          .updatedAt = created,
                          .author = core::PostAuthorDto({.id = u"@a:hs"_s, .matrixId = u"@a:hs"_s})});
}

std::vector<core::PostDto> posts(const QString& ids)
{
    std::vector<core::PostDto> made;
    // Skipping empty parts makes an empty string mean no posts, not one post with an empty id.
    for (const QString& id : ids.split(u' ', Qt::SkipEmptyParts))
        made.push_back(post(id));
    return made;
}

// What the model told its views, in order: "+first-last", "-first-last", "move from>to",
// "changed row", "reset".
class Changes {
public:
    // The lambdas hold this pointer and have no receiver object to disconnect them, so the
    // recorder must stay in place and alive while the model can still send notices.
    explicit Changes(FeedPostListModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            seen << u"+%1-%2"_s.arg(first).arg(last);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            seen << u"-%1-%2"_s.arg(first).arg(last);
        });
        // Keeps the first moved row and the destination; the end of the moved range is left out,
        // as the cases move one post at a time.
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int from, int, const QModelIndex&, int to) {
                             seen << u"move %1>%2"_s.arg(from).arg(to);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, [this](const QModelIndex& top, const QModelIndex& bottom) {
            // A changed range is written as one entry per row, so a two-row notice gives two
            // entries.
            for (int row = top.row(); row <= bottom.row(); ++row)
                seen << u"changed %1"_s.arg(row);
        });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { seen << u"reset"_s; });
    }
    QStringList seen;
};

TEST(FeedPostListModelTest, ANewOrderKeepsTheRowsOfThePostsThatStay)
{
    // Removals come first, from the bottom up. From "a b c d" to "d x b", row 2 (c) and then row 0
    // (a) go, leaving "b d"; d moves from 1 to 0, and x is inserted at 1.
    const struct {
        const char* what;
        QString before;
        QString after;
        QStringList told;
    } cases[] = {
        {"the same posts", u"a b c"_s, u"a b c"_s, {}},
        {"new posts at the top", u"a b c"_s, u"x y a b c"_s, {u"+0-1"_s}},
        {"new posts between and below", u"a b"_s, u"a x b y"_s, {u"+1-1"_s, u"+3-3"_s}},
        {"a run removed and one at the end", u"a b c d e"_s, u"a d"_s, {u"-4-4"_s, u"-1-2"_s}},
        {"a post moved to the top", u"a b c"_s, u"c a b"_s, {u"move 2>0"_s}},
        {"another sort", u"a b c d"_s, u"d c b a"_s, {u"move 3>0"_s, u"move 3>1"_s, u"move 3>2"_s}},
        {"another filter: some go, one comes, one moves", u"a b c d"_s, u"d x b"_s,
         {u"-2-2"_s, u"-0-0"_s, u"move 1>0"_s, u"+1-1"_s}},
        {"a repeated id counts once", u"a"_s, u"a b a"_s, {u"+1-1"_s}},
        {"all gone", u"a b"_s, u""_s, {u"-0-1"_s}},
    };
    for (const auto& c : cases) {
        FeedPostListModel model;
        // Checks the model's notices against its rows as they happen and aborts on a
        // contradiction, such as a wrong row count.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setPosts(posts(c.before));
        // Attached after the first fill, so the recorder holds the notices of the second call
        // alone.
        Changes changes(model);
        EXPECT_EQ(model.setPosts(posts(c.after)), !c.told.isEmpty()) << c.what;
        EXPECT_EQ(changes.seen, c.told) << c.what;
        // Repeated ids are dropped here too, keeping the first place: "a b a" expects a, b.
        QStringList expected;
        for (const QString& id : c.after.split(u' ', Qt::SkipEmptyParts)) {
            if (!expected.contains(id))
                expected << id;
        }
        EXPECT_EQ(model.ids(), expected) << c.what;
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.data(model.index(row), FeedPostListModel::PostIdRole).toString(), expected.at(row)) << c.what;
    }
}

TEST(FeedPostListModelTest, AChangedRecordCountsAsAChangeButKeepsItsRowUntouched)
{
    FeedPostListModel model;
    model.setPosts({post(u"a"_s), post(u"b"_s), post(u"c"_s)});
    Changes changes(model);
    // The new like count makes the call return true, yet no dataChanged is sent. Whoever draws the
    // card must take the new record from elsewhere, since this model offers the post id as its one
    // role.
    EXPECT_TRUE(model.setPosts({post(u"a"_s, 4), post(u"b"_s), post(u"c"_s)}));
    EXPECT_TRUE(changes.seen.isEmpty()) << changes.seen.join(u", "_s).toStdString();
    EXPECT_FALSE(model.setPosts({post(u"a"_s, 4), post(u"b"_s), post(u"c"_s)}));
    EXPECT_EQ(model.data(model.index(0), FeedPostListModel::PostIdRole).toString(), u"a"_s);
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{FeedPostListModel::PostIdRole, "postId"}}));
}

} // namespace
} // namespace tessaly::features::social
