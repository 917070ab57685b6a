/*
 * Pins the JSON form, the partial copy and the display texts of the room list's sort options, a
 * value made of one mode and two switches. Expected values are written out by hand and compared
 * whole, so a renamed key, a changed default or a reworded label shows up here. The JSON tests run
 * in both directions: options to text and back, and damaged text to defaults. The text tables are
 * Vietnamese and go through fromUtf8 before they are compared.
 */
#include "core/rooms/list/chat_room_sort_options.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using M = ChatRoomSortMode;

TEST(ChatRoomSortOptionsTest, JsonRoundTripsEveryModeAndBothSwitches)
{
    for (const M mode : {M::latestActivity, M::unreadFirst, M::directFirst, M::managedGroupsFirst, M::alphabetical})
        for (const bool keep : {true, false})
            for (const bool muted : {true, false}) {
                const ChatRoomSortOptions options{mode, keep, muted};
                const Json json = options.toJson();
                // Json is an ordered type, so comparing the dumps also fixes the member order:
                // mode, keepPinnedOrder, deprioritizeMuted.
                EXPECT_EQ(json.dump(), Json({{"mode", nameOf(mode).toStdString()},
                                             {"keepPinnedOrder", keep},
                                             {"deprioritizeMuted", muted}})
                                           .dump());
                EXPECT_EQ(ChatRoomSortOptions::fromJson(Json::parse(json.dump())), options);
            }
    // Only the mode is given here, so the literal also pins the defaults of the switches: pinned
    // order kept, muted rooms not moved down.
    EXPECT_EQ(ChatRoomSortOptions{M::unreadFirst}.toJson().dump(),
              R"({"mode":"unreadFirst","keepPinnedOrder":true,"deprioritizeMuted":false})");
}

TEST(ChatRoomSortOptionsTest, MistypedOrMissingMembersReadAsTheirDefaults)
{
    struct Case {
        const char* json;
        ChatRoomSortOptions expected;
    };
    // Each member falls back on its own: with a null mode and a false keepPinnedOrder, the mode
    // becomes latestActivity while the false is kept. Nothing is converted, so the string "false"
    // and the number 1 count as mistyped, and mode names are case-sensitive. A document that is
    // not an object reads as all defaults.
    const Case cases[] = {
        {R"({"mode":"nope"})", {M::latestActivity, true, false}},
        {R"({"mode":null,"keepPinnedOrder":false})", {M::latestActivity, false, false}},
        {R"({"mode":"","deprioritizeMuted":true})", {M::latestActivity, true, true}},
        {R"({"mode":3,"keepPinnedOrder":"false","deprioritizeMuted":1})", {M::latestActivity, true, false}},
        {R"({"mode":"Alphabetical"})", {M::latestActivity, true, false}},
        {R"({"mode":"alphabetical","keepPinnedOrder":false,"deprioritizeMuted":true})", {M::alphabetical, false, true}},
        {R"({})", {}},
        {R"([1,2])", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ChatRoomSortOptions::fromJson(Json::parse(c.json)), c.expected);
    }
}

TEST(ChatRoomSortOptionsTest, CopyWithChangesOnlyTheGivenFields)
{
    // All three fields differ from their defaults, so a copy that reset a field instead of keeping
    // it would fail.
    const ChatRoomSortOptions options{M::directFirst, false, true};
    EXPECT_EQ(options.copyWith(M::alphabetical), (ChatRoomSortOptions{M::alphabetical, false, true}));
    // nullopt holds the place of a field to keep; arguments left off the end keep theirs too.
    EXPECT_EQ(options.copyWith(std::nullopt, true), (ChatRoomSortOptions{M::directFirst, true, true}));
    EXPECT_EQ(options.copyWith(std::nullopt, std::nullopt, false), (ChatRoomSortOptions{M::directFirst, false, false}));
    EXPECT_EQ(options.copyWith(std::nullopt), options);
}

TEST(ChatRoomSortOptionsTest, ModeTextsAndBannerLabels)
{
    struct Case {
        M mode;
        const char* name;
        const char* label;
        const char* shortLabel;
        const char* description;
    };
    const Case modes[] = {
        {M::latestActivity, "latestActivity", "Tin nhắn mới nhất", "Mới nhất",
         "Chuẩn thời gian thực, không nhảy vị trí khi vừa đọc"},
        {M::unreadFirst, "unreadFirst", "Ưu tiên Chưa đọc & @Nhắc tên", "Chưa đọc & @Tag",
         "Đưa phòng có @nhắc tên và tin chưa đọc lên đầu"},
        {M::directFirst, "directFirst", "Cá nhân (1-1) trước, Nhóm sau", "Cá nhân trước",
         "Ưu tiên hội thoại trực tiếp 1-1 lên trên nhóm"},
        {M::managedGroupsFirst, "managedGroupsFirst", "Nhóm Quản trị (Admin / Mod) trước", "Nhóm quản trị",
         "Đưa các nhóm bạn là Trưởng/Phó nhóm lên đầu"},
        {M::alphabetical, "alphabetical", "Tên cuộc hội thoại (A → Z)", "Tên A → Z",
         "Tra cứu nhanh theo bảng chữ cái Tiếng Việt"},
    };
    for (const Case& c : modes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameOf(c.mode), QString::fromUtf8(c.name));
        EXPECT_EQ(textsOf(c.mode).label, QString::fromUtf8(c.label));
        EXPECT_EQ(textsOf(c.mode).shortLabel, QString::fromUtf8(c.shortLabel));
        EXPECT_EQ(textsOf(c.mode).description, QString::fromUtf8(c.description));
        EXPECT_FALSE(textsOf(c.mode).icon.isEmpty());
    }

    struct Banner {
        ChatRoomSortOptions options;
        const char* text;
    };
    // The label depends on both mode and muted switch. A mode other than latestActivity shows its
    // full label alone, but its short label when the muted text follows after the dot.
    // latestActivity shows its short label, or gives way entirely to the muted text.
    // keepPinnedOrder leaves no trace in these texts.
    const Banner banners[] = {
        {{M::latestActivity, true, false}, "Mới nhất"},
        {{M::latestActivity, false, true}, "Hạ ưu tiên phòng tắt thông báo"},
        {{M::unreadFirst, true, false}, "Ưu tiên Chưa đọc & @Nhắc tên"},
        {{M::alphabetical, false, true}, "Tên A → Z · Hạ ưu tiên tắt TB"},
        {{M::managedGroupsFirst, false, false}, "Nhóm Quản trị (Admin / Mod) trước"},
    };
    for (const Banner& b : banners) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(b.options.activeBannerLabel(), QString::fromUtf8(b.text));
    }
}

} // namespace
} // namespace tessaly::core
