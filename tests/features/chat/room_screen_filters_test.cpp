#include "features/chat/models/hidden_message_store.h"
#include "features/chat/screens/vault_message_filter.h"
#include "tests/core/temporary_preferences.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;

TimelineMessage kind(const char* id, MessageType type, const QString& body, const char* file = nullptr)
{
    TimelineMessage m;
    m.eventId = QString::fromUtf8(id);
    m.type = type;
    m.body = body;
    if (file) {
        m.filename = QString::fromUtf8(file);
        m.mediaUrl = QStringLiteral("mxc://hs/") + m.eventId;
    }
    return m;
}

QStringList ids(const std::vector<TimelineMessage>& list)
{
    QStringList out;
    for (const TimelineMessage& m : list)
        out << m.eventId;
    return out;
}

TEST(VaultMessageFilterTest, EachChipKeepsItsKind)
{
    const std::vector<TimelineMessage> all = {
        kind("$note", MessageType::text, QStringLiteral("mua sữa")),
        kind("$link", MessageType::text, QStringLiteral("xem https://example.org")),
        kind("$plain-http", MessageType::notice, QStringLiteral("http://a.vn")),
        kind("$photo", MessageType::image, QStringLiteral("ảnh"), "IMG.HEIC"),
        kind("$upper-jpg", MessageType::file, QStringLiteral("scan"), "SCAN.JPG"),
        kind("$gif", MessageType::file, QStringLiteral("vui"), "vui.gif"),
        kind("$clip", MessageType::video, QStringLiteral("clip"), "clip.mp4"),
        kind("$webp-video", MessageType::video, QStringLiteral("v"), "v.webp"),
    };
    const struct {
        int filter;
        QStringList kept;
    } cases[] = {
        {0, ids(all)},
        {1, {"$photo", "$upper-jpg", "$webp-video"}},
        {2, {"$upper-jpg", "$gif", "$clip", "$webp-video"}},
        {3, {"$link", "$plain-http"}},
        {4, {"$note"}},
        {5, ids(all)},
        {-1, ids(all)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(vaultFilteredMessages(all, c.filter)), c.kept) << "chip " << c.filter;
}

TEST(HiddenMessageStoreTest, KeysAreSafePerUserAndRoom)
{
    EXPECT_EQ(HiddenMessageStore::key(QStringLiteral("@an.le:hs.vn"), QStringLiteral("!Ab9:hs.vn")),
              QStringLiteral("veska_hidden_msgs__an_le_hs_vn__Ab9_hs_vn"));
    EXPECT_EQ(HiddenMessageStore::key(QString(), QStringLiteral("!r:hs")), QStringLiteral("veska_hidden_msgs_anon__r_hs"));
    EXPECT_NE(HiddenMessageStore::key(QStringLiteral("@an:hs"), QStringLiteral("!r:hs")),
              HiddenMessageStore::key(QStringLiteral("@binh:hs"), QStringLiteral("!r:hs")));
}

TEST(HiddenMessageStoreTest, LoadsTheStoredIdsAndNothingFromAnUnreadableEntry)
{
    const tessaly::testing::TemporaryPreferences prefs;
    const QString user = QStringLiteral("@an:hs");
    const QString room = QStringLiteral("!r:hs");
    EXPECT_TRUE(HiddenMessageStore::load(user, room).isEmpty());

    prefs.store().setString(HiddenMessageStore::key(user, room), QStringLiteral(R"(["$a", 7, "$b", "", "$a"])"));
    EXPECT_EQ(HiddenMessageStore::load(user, room), (QSet<QString>{"$a", "$b"}));
    EXPECT_TRUE(HiddenMessageStore::load(user, QStringLiteral("!other:hs")).isEmpty());

    prefs.store().setString(HiddenMessageStore::key(user, room), QStringLiteral("$a,$b"));
    EXPECT_TRUE(HiddenMessageStore::load(user, room).isEmpty());
}

} // namespace
} // namespace tessaly::features::chat
