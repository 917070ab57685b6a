/*
 * Pins how account sessions and credentials are written to JSON and read back, and how a session
 * derives its short name and bare homeserver. The two types follow different rules: a session
 * writes null for an absent option and turns optional values of other types into text, while
 * credentials leave the key out and reject a wrong type. Both must survive a round trip unchanged.
 */
#include "core/matrix/matrix_account_session.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tessaly::core {
namespace {

ModelJson parse(const char* text)
{
    return ModelJson::parse(text);
}

// Leaves refreshToken unset, so every session built here also covers an absent option.
MatrixAccountSession account(std::optional<QString> displayName, const QString& userId = QStringLiteral("@user1:hs1"))
{
    return MatrixAccountSession({
        .userId = userId,
        .homeserver = QStringLiteral("https://hs1"),
        .accessToken = QStringLiteral("token-1"),
        .deviceId = QStringLiteral("DEVICE1"),
        .displayName = std::move(displayName),
        .avatarUrl = QStringLiteral("mxc://hs1/a"),
        .lastActive = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC),
    });
}

TEST(MatrixAccountSessionTest, WritesAllEightKeysInOrderWithNullsAndReadsThemBack)
{
    const MatrixAccountSession original = account(std::nullopt);
    const ModelJson json = original.toJson();

    // Collects the keys in the order they were written, because the order is part of what is
    // checked.
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"userId", "homeserver", "accessToken", "deviceId", "displayName",
                                              "avatarUrl", "refreshToken", "lastActive"}));
    EXPECT_TRUE(json["displayName"].is_null());
    EXPECT_TRUE(json["refreshToken"].is_null());
    EXPECT_EQ(MatrixAccountSession::fromJson(json), original);
}

TEST(MatrixAccountSessionTest, AnEntryLackingARequiredTextIsInvalid)
{
    // Covers a missing key, a null and a number. Required texts are never converted, so the 7 is
    // an error here, whereas an optional 42 is read as text.
    const char* entries[] = {
        R"({"homeserver":"h","accessToken":"t","deviceId":"d"})",
        R"({"userId":null,"homeserver":"h","accessToken":"t","deviceId":"d"})",
        R"({"userId":"u","homeserver":"h","accessToken":7,"deviceId":"d"})",
        R"({"userId":"u","homeserver":"h","accessToken":"t"})",
    };
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        EXPECT_THROW(MatrixAccountSession::fromJson(parse(entry)), ModelJsonError);
    }
}

TEST(MatrixAccountSessionTest, OptionalValuesAreReadAsTextAndAMissingTimeIsNow)
{
    // The two clock readings enclose the call, so a lastActive taken during it must lie between
    // them. The unreadable text yesterday is treated like a missing time.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const MatrixAccountSession read = MatrixAccountSession::fromJson(parse(
        R"({"userId":"u","homeserver":"h","accessToken":"t","deviceId":"d","displayName":42,"avatarUrl":true,"lastActive":"yesterday"})"));
    const QDateTime after = QDateTime::currentDateTimeUtc();

    EXPECT_EQ(read.displayName(), QStringLiteral("42"));
    EXPECT_EQ(read.avatarUrl(), QStringLiteral("true"));
    EXPECT_EQ(read.refreshToken(), std::nullopt);
    EXPECT_GE(read.lastActive(), before);
    EXPECT_LE(read.lastActive(), after);
}

TEST(MatrixAccountSessionTest, CopyWithReplacesOnlyWhatIsGiven)
{
    const MatrixAccountSession original = account(QStringLiteral("Ann"));
    const QDateTime later = original.lastActive().addDays(1);

    const MatrixAccountSession renamed = original.copyWith(QStringLiteral("Bea"));
    EXPECT_EQ(renamed.displayName(), QStringLiteral("Bea"));
    EXPECT_EQ(renamed.avatarUrl(), original.avatarUrl());
    EXPECT_EQ(renamed.lastActive(), original.lastActive());
    EXPECT_EQ(renamed.accessToken(), original.accessToken());

    // An empty option means keep the old value, so copyWith cannot be used to clear a display
    // name.
    const MatrixAccountSession moved = original.copyWith(std::nullopt, QStringLiteral("mxc://hs1/b"), later);
    EXPECT_EQ(moved.displayName(), original.displayName());
    EXPECT_EQ(moved.avatarUrl(), QStringLiteral("mxc://hs1/b"));
    EXPECT_EQ(moved.lastActive(), later);
}

TEST(MatrixAccountSessionTest, ShortNameFallsBackToTheLocalpart)
{
    struct Case {
        std::optional<QString> displayName;
        QString userId;
        QString expected;
    };
    // An empty display name falls back just like an absent one. The localpart ends at the first
    // colon, so the port in the second row does no harm. The last id has no colon, and its @ is
    // removed although it is not at the start, which gives user2.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("@user1:hs1"), QStringLiteral("user1")},
        {QString(), QStringLiteral("@user1:hs1:8448"), QStringLiteral("user1")},
        {QStringLiteral("Ann"), QStringLiteral("@user1:hs1"), QStringLiteral("Ann")},
        {std::nullopt, QStringLiteral("user@2"), QStringLiteral("user2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId.toStdString());
        EXPECT_EQ(account(c.displayName, c.userId).shortName(), c.expected);
    }
}

TEST(MatrixAccountSessionTest, CleanHomeserverDropsALowerCaseSchemeAndTrailingSlashes)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("https://hs1//"), QStringLiteral("hs1")},
        {QStringLiteral("http://hs1:8008/"), QStringLiteral("hs1:8008")},
        {QStringLiteral("hs1/base/"), QStringLiteral("hs1/base")},
        {QStringLiteral("HTTPS://hs1/"), QStringLiteral("HTTPS://hs1")},
    };
    for (const auto& [homeserver, expected] : cases) {
        SCOPED_TRACE(homeserver.toStdString());
        const MatrixAccountSession session({.userId = QStringLiteral("@u:hs1"), .homeserver = homeserver});
        EXPECT_EQ(session.cleanHomeserver(), expected);
    }
}

TEST(MatrixCredentialsTest, ReadsOlderSpellings)
{
    struct Case {
        const char* json;
        MatrixCredentials::Fields expected;
    };
    // The newer spelling wins when both hold a value, but a null there falls through to the older
    // one. Missing texts are read as empty, and an expiry that cannot be parsed is treated as
    // absent.
    const Case cases[] = {
        {R"({"user_id":"@u:hs1","access_token":"t1","homeserver_url":"https://hs1"})",
         {QStringLiteral("@u:hs1"), QStringLiteral("t1"), QString(), QStringLiteral("https://hs1")}},
        {R"({"userId":null,"user_id":"@old:hs1","homeServer":"https://hs2","device_id":"D","refresh_token":"r"})",
         {QStringLiteral("@old:hs1"), QString(), QStringLiteral("D"), QStringLiteral("https://hs2"),
          QStringLiteral("r")}},
        {R"({"userId":"@new:hs1","user_id":"@old:hs1","expiresAt":null,"expires_at":"2024-05-01T12:00:00Z"})",
         {QStringLiteral("@new:hs1"), QString(), QString(), QString(), std::nullopt,
          QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC)}},
        {R"({"userId":"@u:hs1","expiresAt":"not a time"})", {QStringLiteral("@u:hs1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(MatrixCredentials::fromJson(parse(c.json)), MatrixCredentials(c.expected));
    }
}

TEST(MatrixCredentialsTest, APresentValueOfAnotherTypeIsAnError)
{
    // Here the type is wrong, not just the content: an expiry given as the number 123 throws,
    // whereas an unreadable text in the same place is only ignored.
    const char* entries[] = {R"({"userId":5})", R"({"homeserver_url":["h"]})", R"({"expires_at":123})",
                             R"({"refreshToken":false})"};
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        EXPECT_THROW(MatrixCredentials::fromJson(parse(entry)), ModelJsonError);
    }
}

TEST(MatrixCredentialsTest, WritesOptionalKeysOnlyWhenPresent)
{
    const MatrixCredentials bare({QStringLiteral("@u:hs1"), QStringLiteral("t"), QStringLiteral("D"),
                                  QStringLiteral("https://hs1")});
    // Comparing the whole dump pins the key order and proves that neither refreshToken nor
    // expiresAt is written as null.
    EXPECT_EQ(bare.toJson().dump(), R"({"userId":"@u:hs1","accessToken":"t","deviceId":"D","homeserver":"https://hs1"})");

    const MatrixCredentials full({QStringLiteral("@u:hs1"), QStringLiteral("t"), QStringLiteral("D"),
                                  QStringLiteral("https://hs1"), QStringLiteral("r"),
                                  QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC)});
    const ModelJson json = full.toJson();
    EXPECT_EQ(json["refreshToken"], "r");
    // The time is written in UTC with three digits of milliseconds, even when they are zero.
    EXPECT_EQ(json["expiresAt"], "2024-05-01T12:00:00.000Z");
    EXPECT_EQ(MatrixCredentials::fromJson(json), full);
}

} // namespace
} // namespace tessaly::core
