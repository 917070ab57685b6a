/*
 * Checks how names are told apart from placeholders and raw ids, and what is shown in their place.
 * The classification is tested first; the user, room and Matrix id functions are then expected to
 * return a readable name or a fallback text. A missing name is a valid input throughout and counts
 * as unusable.
 */
#include "core/utils/display_name_sanitizer.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

struct NameCase {
    std::optional<QString> name;
    bool raw;
};

TEST(DisplayNameSanitizerTest, TellsPlaceholdersAndIdsFromNames)
{
    // These three strings sit on the edges of the id rule: one character too short, just long
    // enough without a vowel, and just long enough with one vowel.
    const QString consonants23 = QStringLiteral("bcdfghjklmnpqrstvwxzbcd");
    const QString noVowel24 = QStringLiteral("bcdfghjklmnpqrstvwxz1234");
    const QString oneVowel24 = QStringLiteral("bcdfghjklmnpqrstvwxz123a");
    // A miscounted literal would test the wrong side of the limit, so the lengths are asserted
    // before use.
    ASSERT_EQ(consonants23.size(), 23);
    ASSERT_EQ(noVowel24.size(), 24);
    // The string with hyphens and underscores has 22 letters and digits and 5 separators. As 23
    // consonants still pass for a name, the separators must count towards the length. A dot, by
    // contrast, keeps a long vowelless string from being an id.
    const NameCase cases[] = {
        {std::nullopt, true},
        {QStringLiteral("   "), true},
        {QStringLiteral("Loading..."), true},
        {QStringLiteral("  PHÒNG TRỐNG "), true},
        {QStringLiteral("Cuộc trò chuyện trống"), true},
        {QStringLiteral("người dùng"), true},
        {QStringLiteral("Group with Kilo"), true},
        {QStringLiteral("@kilo:server"), true},
        {QStringLiteral("!abc:server"), true},
        {QStringLiteral("#room:server"), true},
        {QStringLiteral("=3Dabc"), true},
        {QStringLiteral("Kilo=20Echo"), true},
        {QStringLiteral("a:b"), true},
        {QStringLiteral("a=b"), true},
        {noVowel24, true},
        {QStringLiteral("bcdf-ghjk_lmnp-qrst_vwxz-12"), true},
        {QStringLiteral("Kilo Echo"), false},
        // The space wins over the colon.
        {QStringLiteral("Họp: 9 giờ"), false},
        {consonants23, false},
        {oneVowel24, false},
        {QStringLiteral("bcdfghjklmnpqrstvwxz1234."), false},
        {QStringLiteral("Cà phê sữa đá"), false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(DisplayNameSanitizer::isRawOrInvalid(c.name), c.raw) << c.name.value_or("<none>").toStdString();
}

TEST(DisplayNameSanitizerTest, NamesAreTrimmedAndPlaceholdersGetTheFallbacks)
{
    // The same input is given to both functions, because users and rooms have different fallback
    // texts.
    struct Case {
        std::optional<QString> name;
        QString user;
        QString room;
    };
    const Case cases[] = {
        {QStringLiteral("  Kilo Echo  "), QStringLiteral("Kilo Echo"), QStringLiteral("Kilo Echo")},
        {std::nullopt, QStringLiteral("Thành viên"), QStringLiteral("Nhóm trò chuyện")},
        {QStringLiteral("Empty chat"), QStringLiteral("Thành viên"), QStringLiteral("Nhóm trò chuyện")},
        {QStringLiteral("@kilo:server"), QStringLiteral("Thành viên"), QStringLiteral("Nhóm trò chuyện")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayNameSanitizer::sanitizeUserName(c.name), c.user);
        EXPECT_EQ(DisplayNameSanitizer::sanitizeRoomName(c.name), c.room);
    }
}

TEST(DisplayNameSanitizerTest, CleanMatrixIdGivesAReadableLocalpartOrTheFallback)
{
    struct Case {
        std::optional<QString> id;
        QString expected;
    };
    // The localpart ends at the first colon, so a port after the server does no harm. A bare name
    // without the leading sign is returned as it is, while an empty localpart or one that looks
    // like a generated id gives the fallback.
    const Case cases[] = {
        {QStringLiteral("@kilo:server"), QStringLiteral("kilo")},
        {QStringLiteral("@kilo.echo:server:8448"), QStringLiteral("kilo.echo")},
        {QStringLiteral("kilo"), QStringLiteral("kilo")},
        {QStringLiteral("@:server"), QStringLiteral("Thành viên")},
        {QStringLiteral("@bcdfghjklmnpqrstvwxz1234:server"), QStringLiteral("Thành viên")},
        {QString(), QStringLiteral("Thành viên")},
        {std::nullopt, QStringLiteral("Thành viên")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayNameSanitizer::cleanMatrixId(c.id), c.expected) << c.id.value_or("<none>").toStdString();
    // The optional second argument replaces the default fallback.
    EXPECT_EQ(DisplayNameSanitizer::cleanMatrixId(QStringLiteral("@:server"), QStringLiteral("Ai đó")),
              QStringLiteral("Ai đó"));
}

} // namespace
} // namespace tessaly::core
