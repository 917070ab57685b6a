/*
 * Checks which names a friend greeting uses and the two sentences built from them. A table of
 * names and ids goes through FriendGreeting::between, which has to replace a missing, blank or
 * id-like name, and a greeting filled in by hand then gives the exact texts.
 */
#include "features/contacts/models/friend_greeting.h"

#include <gtest/gtest.h>

namespace tessaly::features::contacts {
namespace {

TEST(FriendGreetingTest, NamesThatReadAsRawIdsFallBackToTheLocalpartsOrToMe)
{
    // One row holds the four inputs of between and the two names expected back. The optionals let
    // a row tell a name that is absent from one that is present but empty or blank.
    struct Case {
        std::optional<QString> ownMemberName;
        QString ownId;
        std::optional<QString> otherName;
        QString otherId;
        QString own;
        QString other;
    };
    const QString me = QStringLiteral("@an:example.org");
    const QString peer = QStringLiteral("@binh:example.org");
    for (const Case& c : {
             Case{QStringLiteral("An Nguyễn"), me, QStringLiteral("Bình Trần"), peer, QStringLiteral("An Nguyễn"),
                  QStringLiteral("Bình Trần")},
             // No room, or names that are ids: the localparts.
             Case{std::nullopt, me, QStringLiteral("@binh:example.org"), peer, QStringLiteral("an"),
                  QStringLiteral("binh")},
             Case{QStringLiteral("  "), me, QString(), peer, QStringLiteral("an"), QStringLiteral("binh")},
             // A localpart that is itself raw: "mình" for us, "Thành viên" for him.
             Case{std::nullopt, QStringLiteral("@!x:example.org"), std::nullopt, QStringLiteral("@#y:example.org"),
                  QStringLiteral("mình"), QStringLiteral("Thành viên")},
         }) {
        // Both sides are checked for each row, as they fall back separately. With no own name and
        // @an:example.org the result is "an"; with @!x:example.org the localpart "!x" is refused
        // as well, and the last resort is "mình".
        const FriendGreeting greeting = FriendGreeting::between(c.ownMemberName, c.ownId, c.otherName, c.otherId);
        EXPECT_EQ(greeting.ownName, c.own) << c.ownId.toStdString();
        EXPECT_EQ(greeting.otherName, c.other) << c.otherId.toStdString();
    }
    // Built without between, so the texts are checked apart from the choice of names. Only text()
    // uses both names; sentText() names the other person alone.
    const FriendGreeting greeting{.ownName = QStringLiteral("An"), .otherName = QStringLiteral("Bình")};
    EXPECT_EQ(greeting.text(),
              QStringLiteral("👋 Xin chào Bình! Mình là An, rất vui được kết nối cùng bạn trên Tessaly."));
    EXPECT_EQ(greeting.sentText(), QStringLiteral("✅ Đã gửi lời chào & kết nối với Bình!"));
}

} // namespace
} // namespace tessaly::features::contacts
