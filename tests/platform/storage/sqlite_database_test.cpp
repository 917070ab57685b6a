/*
 * Exercises the SQLite wrapper against a real database file: migrations, transactions, binding of
 * values and the lifetime of statements. Migrations are a list of scripts whose length is the
 * schema version, stored in the file, so opening it again runs only what is still missing.
 * Statements are prepared from the database, bound from index 1, stepped, and read by column from
 * index 0. Failures arrive as SqliteError.
 */
#include "platform/storage/sqlite_database.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/sqlite_transaction.h"

#include <QTemporaryDir>
#include <array>
#include <optional>
#include <vector>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace tessaly::platform {
namespace {

class SqliteDatabaseTest : public ::testing::Test {
protected:
    // Gives the same file on every call within a test, which is what lets a test close the
    // database and open it again. The directory belongs to the fixture and so outlives the
    // databases opened in a test body.
    std::string path() const { return dir_.filePath("test.db").toStdString(); }

    QTemporaryDir dir_;
};

// The second script also inserts a row. That makes a repeated run visible: a second pass would
// leave two notes where one is expected.
constexpr std::array<std::string_view, 2> kMigrations{
    "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT NOT NULL);",
    "ALTER TABLE notes ADD COLUMN author TEXT; INSERT INTO notes (body) VALUES ('seed');",
};

int countNotes(SqliteDatabase& db)
{
    SqliteStatement count = db.prepare("SELECT count(*) FROM notes");
    // The result of the step is not needed, as a count without grouping gives one row even for an
    // empty table.
    count.step();
    return static_cast<int>(count.int64(0));
}

TEST_F(SqliteDatabaseTest, MigrationsApplyOnceAndSurviveReopen)
{
    {
        SqliteDatabase db(path());
        db.migrate(kMigrations);
        EXPECT_EQ(db.userVersion(), 2);
        EXPECT_EQ(countNotes(db), 1);
    }
    SqliteDatabase db(path());
    EXPECT_EQ(db.userVersion(), 2);
    db.migrate(kMigrations);
    // The seeding insert of script 2 did not run a second time.
    EXPECT_EQ(countNotes(db), 1);
}

TEST_F(SqliteDatabaseTest, LaterMigrationsApplyOnTopOfEarlierOnes)
{
    {
        SqliteDatabase db(path());
        // Stands for a file written when only the first script existed: the version becomes 1 and
        // the table has no author column yet.
        db.migrate(std::span(kMigrations).first(1));
        EXPECT_EQ(db.userVersion(), 1);
    }
    SqliteDatabase db(path());
    db.migrate(kMigrations);
    EXPECT_EQ(db.userVersion(), 2);
    db.prepare("INSERT INTO notes (body, author) VALUES ('x', 'me')").run();
    // One row comes from the second script, which ran only now, and one from the insert above.
    EXPECT_EQ(countNotes(db), 2);
}

TEST_F(SqliteDatabaseTest, FailedMigrationLeavesVersionAndSchemaUnchanged)
{
    // The first script is valid and the second fails halfway: its ALTER TABLE would succeed before
    // the broken statement is reached.
    constexpr std::array<std::string_view, 2> broken{
        kMigrations[0],
        "ALTER TABLE notes ADD COLUMN author TEXT; THIS IS NOT SQL;",
    };
    SqliteDatabase db(path());
    EXPECT_THROW(db.migrate(broken), SqliteError);
    // Each script stands or falls as a whole. The first remains, hence version 1, while the column
    // added by the second is rolled back, so selecting author fails.
    EXPECT_EQ(db.userVersion(), 1);
    EXPECT_THROW(db.prepare("SELECT author FROM notes"), SqliteError);
}

TEST_F(SqliteDatabaseTest, NewerSchemaIsRefused)
{
    SqliteDatabase db(path());
    db.migrate(kMigrations);
    // The file is at version 2 but the list ends at 1. A shorter list must not be taken for a
    // database that is up to date.
    EXPECT_THROW(db.migrate(std::span(kMigrations).first(1)), SqliteError);
}

TEST_F(SqliteDatabaseTest, FailedStatementRollsTheTransactionBack)
{
    SqliteDatabase db(path());
    db.migrate(kMigrations);
    // The seed row from the migrations now makes any further note with the body seed a violation.
    db.exec("CREATE UNIQUE INDEX notes_body ON notes(body)");
    try {
        // Lives inside the try block, so the exception from the second insert destroys it before
        // commit is reached, and that is what undoes the first insert.
        SqliteTransaction transaction(db);
        db.prepare("INSERT INTO notes (body) VALUES (?)").bind(1, std::string_view("new")).run();
        db.prepare("INSERT INTO notes (body) VALUES (?)").bind(1, std::string_view("seed")).run();
        transaction.commit();
        FAIL() << "the duplicate insert succeeded";
    } catch (const SqliteError& error) {
        // The code may be an extended one that carries the general code in its low byte: 2067, a
        // unique violation, gives 19, which is SQLITE_CONSTRAINT.
        EXPECT_EQ(error.code() & 0xff, SQLITE_CONSTRAINT);
        EXPECT_NE(std::string(error.what()).find("UNIQUE"), std::string::npos);
    }
    // Only the seed is left; with 2 the note named new would have survived the failed transaction.
    EXPECT_EQ(countNotes(db), 1);
}

TEST_F(SqliteDatabaseTest, BoundTextKeepsQuotesAndNuls)
{
    SqliteDatabase db(path());
    db.migrate(kMigrations);
    // The length is given because the constructor would otherwise stop at the NUL in the middle.
    // 43 also takes in the NUL that ends the literal, so the text has one inside and one at its
    // end.
    const std::string tricky("it's \"quoted\"'); DROP TABLE notes; --\0tail", 43);
    SqliteStatement insert = db.prepare("INSERT INTO notes (body, author) VALUES (?, ?)");
    insert.bind(1, std::string_view(tricky)).bind(2, std::optional<std::string>()).run();

    SqliteStatement select = db.prepare("SELECT body, author FROM notes WHERE body = ?");
    select.bind(1, std::string_view(tricky));
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.text(0), tricky);
    EXPECT_EQ(select.text(0).size(), 43u);
    // An empty optional is stored as NULL and comes back as an empty optional, not as empty text.
    EXPECT_FALSE(select.optionalText(1).has_value());
    EXPECT_FALSE(select.step());
}

TEST_F(SqliteDatabaseTest, EmptyTextIsNotNull)
{
    SqliteDatabase db(path());
    db.migrate(kMigrations);
    // A default string_view has a null data pointer, which SQLite would bind as NULL if passed on
    // as it is. The NOT NULL column would then refuse the row.
    db.prepare("INSERT INTO notes (body) VALUES (?)").bind(1, std::string_view()).run();
    SqliteStatement select = db.prepare("SELECT body FROM notes WHERE body = ''");
    EXPECT_TRUE(select.step());
}

TEST_F(SqliteDatabaseTest, ForeignKeysAreEnforced)
{
    SqliteDatabase db(path());
    db.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY);"
            "CREATE TABLE child (parent INTEGER NOT NULL REFERENCES parent(id));");
    // SQLite normally leaves foreign keys unchecked until a connection turns them on. The test
    // does not do so itself, so the failure below shows that opening the database did.
    SqliteStatement insert = db.prepare("INSERT INTO child (parent) VALUES (?)");
    insert.bind(1, std::int64_t{7});
    EXPECT_THROW(insert.run(), SqliteError);
}

TEST_F(SqliteDatabaseTest, AStatementMadeAgainFromItsSqlStartsAfreshAndTwoOfOneSqlReadApart)
{
    SqliteDatabase db(path());
    db.migrate(kMigrations);
    db.prepare("INSERT INTO notes (body) VALUES ('second')").run();
    const std::string_view byBody = "SELECT count(*) FROM notes WHERE body = ? OR ? IS NULL";
    {
        SqliteStatement first = db.prepare(byBody);
        // With the second value set, its IS NULL test is false and only the body decides, which
        // gives 1 of the 2 notes.
        first.bind(1, std::string_view("seed")).bind(2, std::string_view("set"));
        ASSERT_TRUE(first.step());
        EXPECT_EQ(first.int64(0), 1);
        // Dropped before its last row: what it held is let go.
    }
    SqliteStatement again = db.prepare(byBody);
    ASSERT_TRUE(again.step());
    // Unbound parameters are NULL, so the second condition holds for both rows. Had the value set
    // stayed bound, the result would be 0 or 1.
    EXPECT_EQ(again.int64(0), 2) << "no value of the earlier use is still bound";
    again.reset();

    // A read inside another read of the same SQL.
    const std::string_view all = "SELECT body FROM notes ORDER BY id";
    SqliteStatement outer = db.prepare(all);
    std::vector<std::string> pairs;
    while (outer.step()) {
        // Same SQL as the outer statement, still in the middle of its rows. If the two shared one
        // cursor, the inner loop would use up the outer one's rows and fewer than four pairs would
        // come out.
        SqliteStatement inner = db.prepare(all);
        while (inner.step())
            pairs.push_back(outer.text(0) + "/" + inner.text(0));
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"seed/seed", "seed/second", "second/seed", "second/second"}));
}

TEST_F(SqliteDatabaseTest, AStatementLeftHalfReadHoldsNoLockAndOneThatOutlivesItsDatabaseEndsQuietly)
{
    std::optional<SqliteStatement> outliving;
    {
        SqliteDatabase db(path());
        db.migrate(kMigrations);
        db.prepare("INSERT INTO notes (body) VALUES ('second')").run();
        {
            SqliteStatement half = db.prepare("SELECT body FROM notes");
            // Stops at the first of two rows, so the statement is still running when the scope
            // ends it.
            ASSERT_TRUE(half.step());
        }
        // SQLite refuses to drop a table that a running statement reads.
        EXPECT_NO_THROW(db.exec("DROP TABLE notes"));
        outliving.emplace(db.prepare("SELECT 1"));
        // Ends one statement while the database is open, then takes another of the same SQL, so
        // that the one that outlives the database comes after an earlier use.
        outliving.reset();
        outliving.emplace(db.prepare("SELECT 1"));
    }
    // The database is already closed here. Ending the statement now must neither throw nor crash.
    outliving.reset();
}

TEST_F(SqliteDatabaseTest, UnopenablePathIsATypedError)
{
    // SQLite creates a missing file but not missing directories, so the open fails and the
    // constructor has to throw.
    EXPECT_THROW(SqliteDatabase(dir_.filePath("missing/dir/x.db").toStdString()), SqliteError);
}

} // namespace
} // namespace tessaly::platform
