/*
 * Checks which extra rows the contacts directory shows for a search on the server, given the text
 * in the field, the colleagues shown and known, and the state of the last search. A table compares
 * the kinds of the rows in order; a second test looks at the values inside them, namely whether
 * the server row can be pressed and how names read.
 */
#include "features/contacts/screens/contacts_directory_search_rows.h"

#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

core::MatrixProfile profile(const char* userId, std::optional<QString> name)
{
    core::MatrixProfile result;
    result.userId = QString::fromLatin1(userId);
    result.displayName = std::move(name);
    return result;
}

// A row without a kind adds an empty string instead of being dropped, so it still breaks the
// comparison.
QStringList kindsOf(const QVariantList& rows)
{
    QStringList kinds;
    for (const QVariant& row : rows)
        kinds << row.toMap().value(QStringLiteral("kind")).toString();
    return kinds;
}

TEST(DirectorySearchRows, TheServerRowAndTheSearchStateFollowTheFieldAndTheSearch)
{
    const QList<core::MatrixProfile> found{profile("@an:hs", QStringLiteral("An"))};
    struct Case {
        const char* what;
        QString field;
        qsizetype shown;
        qsizetype known;
        MatrixDirectorySearchState search;
        QStringList kinds;
    };
    // The search state lists the query, its results, then the flags for limited and searching, and
    // the failure. For "an", 2 of 3 colleagues shown brings the server row, while 3 of 3 brings
    // none because nobody is left out. With 0 of 0 the counts are equal too, yet the row appears.
    const std::vector<Case> cases{
        {"one character", QStringLiteral("a"), 0, 3, {}, {}},
        {"two characters, a colleague left out", QStringLiteral("an"), 2, 3, {}, {"serverRow"}},
        {"every colleague matches", QStringLiteral("an"), 3, 3, {}, {}},
        {"nobody matches", QStringLiteral("zz"), 0, 0, {}, {"serverRow"}},
        {"searching", QStringLiteral("an"), 0, 3, {QStringLiteral("an"), {}, false, true, std::nullopt}, {"serverRow", "searching"}},
        {"found", QStringLiteral("an"), 0, 3, {QStringLiteral("an"), found, false, false, std::nullopt}, {"serverRow", "suggested"}},
        {"limited", QStringLiteral("an"), 0, 3, {QStringLiteral("an"), found, true, false, std::nullopt},
         {"serverRow", "suggested", "limited"}},
        {"no user", QStringLiteral("an"), 0, 3, {QStringLiteral("an"), {}, false, false, std::nullopt}, {"serverRow", "noMatch"}},
        {"failed", QStringLiteral("an"), 0, 3, {QStringLiteral("an"), {}, false, false, MatrixDirectorySearchFailure::network}, {"serverRow", "searchFailed"}},
        // Typed on after a search: its results go, its limited and failure rows stay.
        {"earlier results", QStringLiteral("anh b"), 0, 3, {QStringLiteral("anh"), found, true, false, std::nullopt},
         {"serverRow", "limited"}},
        {"earlier failure", QStringLiteral("anh b"), 0, 3, {QStringLiteral("anh"), {}, false, false, MatrixDirectorySearchFailure::network},
         {"serverRow", "searchFailed"}},
        {"nothing asked yet", QString(), 0, 3, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kindsOf(directorySearchRows(c.field, c.shown, c.known, c.search)), c.kinds);
    }
}

TEST(DirectorySearchRows, WhileSearchingTheServerRowCannotBePressedAndRawNamesReadAsAMember)
{
    const MatrixDirectorySearchState loading{QStringLiteral("an"), {}, false, true, std::nullopt};
    EXPECT_FALSE(directorySearchRows(QStringLiteral("an"), 0, 1, loading).front().toMap().value(QStringLiteral("enabled")).toBool());
    // The first profile's display name is just its user id, so a general word for a member
    // replaces it; the second only loses its surrounding spaces.
    const MatrixDirectorySearchState settled{QStringLiteral("an"),
                                      {profile("@x:hs", QStringLiteral("@x:hs")), profile("@y:hs", QStringLiteral("  Yến "))},
                                      false, false, std::nullopt};
    const QVariantList rows = directorySearchRows(QStringLiteral("an"), 0, 1, settled);
    // One server row followed by the two profiles, so the people start at index 1.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].toMap().value(QStringLiteral("enabled")).toBool());
    EXPECT_EQ(rows[1].toMap().value(QStringLiteral("displayName")).toString(), QStringLiteral("Thành viên"));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("displayName")).toString(), QStringLiteral("Yến"));
    EXPECT_EQ(rows[2].toMap().value(QStringLiteral("userId")).toString(), QStringLiteral("@y:hs"));
}

} // namespace
} // namespace tessaly::features::contacts
