/*
 * Ties each room sort mode to its stored name and panel texts, and turns a set of sort options
 * into JSON, back again, and into a banner label. One static table serves all of it: lookups by
 * mode index it, while fromJson searches it by name, so a name written by toJson leads back to the
 * same mode.
 */
#include "core/rooms/list/chat_room_sort_options.h"

#include <array>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

struct ModeEntry {
    ChatRoomSortMode mode;
    const char* name;
    ChatRoomSortModeTexts texts;
};

const std::array<ModeEntry, 5>& modes()
{
    // The entries follow the order of the enum's values, because entryOf uses the value as the
    // index: unreadFirst is 1 and takes the second entry. Adding or moving a mode in the enum
    // needs the same change here, and a new one a larger array size.
    static const std::array<ModeEntry, 5> entries{{
        {ChatRoomSortMode::latestActivity, "latestActivity",
         {QStringLiteral("Tin nhắn mới nhất"), QStringLiteral("Mới nhất"),
          QStringLiteral("Chuẩn thời gian thực, không nhảy vị trí khi vừa đọc"), QStringLiteral("schedule")}},
        {ChatRoomSortMode::unreadFirst, "unreadFirst",
         {QStringLiteral("Ưu tiên Chưa đọc & @Nhắc tên"), QStringLiteral("Chưa đọc & @Tag"),
          QStringLiteral("Đưa phòng có @nhắc tên và tin chưa đọc lên đầu"), QStringLiteral("mark_chat_unread")}},
        {ChatRoomSortMode::directFirst, "directFirst",
         {QStringLiteral("Cá nhân (1-1) trước, Nhóm sau"), QStringLiteral("Cá nhân trước"),
          QStringLiteral("Ưu tiên hội thoại trực tiếp 1-1 lên trên nhóm"), QStringLiteral("person")}},
        {ChatRoomSortMode::managedGroupsFirst, "managedGroupsFirst",
         {QStringLiteral("Nhóm Quản trị (Admin / Mod) trước"), QStringLiteral("Nhóm quản trị"),
          QStringLiteral("Đưa các nhóm bạn là Trưởng/Phó nhóm lên đầu"), QStringLiteral("admin_panel_settings")}},
        {ChatRoomSortMode::alphabetical, "alphabetical",
         {QStringLiteral("Tên cuộc hội thoại (A → Z)"), QStringLiteral("Tên A → Z"),
          QStringLiteral("Tra cứu nhanh theo bảng chữ cái Tiếng Việt"), QStringLiteral("sort_by_alpha")}},
    }};
    return entries;
}

const ModeEntry& entryOf(ChatRoomSortMode mode)
{
    return modes()[static_cast<size_t>(mode)];
}

// The type is tested before the read because get<bool> throws on anything but a boolean; a stored
// 1 therefore yields the fallback, not true.
bool flagOr(const Json& json, const char* key, bool fallback)
{
    const auto it = json.find(key);
    return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

} // namespace

const ChatRoomSortModeTexts& textsOf(ChatRoomSortMode mode)
{
    return entryOf(mode).texts;
}

QString nameOf(ChatRoomSortMode mode)
{
    return QString::fromLatin1(entryOf(mode).name);
}

// An empty optional keeps the present value. A passed false still replaces true, since value_or
// looks at presence, not at the value.
ChatRoomSortOptions ChatRoomSortOptions::copyWith(std::optional<ChatRoomSortMode> newMode,
                                                  std::optional<bool> newKeepPinnedOrder,
                                                  std::optional<bool> newDeprioritizeMuted) const
{
    return {newMode.value_or(mode), newKeepPinnedOrder.value_or(keepPinnedOrder),
            newDeprioritizeMuted.value_or(deprioritizeMuted)};
}

nlohmann::ordered_json ChatRoomSortOptions::toJson() const
{
    return {{"mode", entryOf(mode).name}, {"keepPinnedOrder", keepPinnedOrder}, {"deprioritizeMuted", deprioritizeMuted}};
}

ChatRoomSortOptions ChatRoomSortOptions::fromJson(const nlohmann::ordered_json& json)
{
    ChatRoomSortOptions options;
    if (!json.is_object())
        return options;
    if (const auto name = json.find("mode"); name != json.end() && name->is_string()) {
        // A name that matches no entry leaves the default, latestActivity, in place.
        for (const ModeEntry& entry : modes())
            if (name->get<std::string>() == entry.name)
                options.mode = entry.mode;
    }
    options.keepPinnedOrder = flagOr(json, "keepPinnedOrder", true);
    options.deprioritizeMuted = flagOr(json, "deprioritizeMuted", false);
    return options;
}

// Outside latestActivity the full label is shown, or the short one plus a suffix when muted rooms
// are lowered: alphabetical then gives "Tên A → Z · Hạ ưu tiên tắt TB". Under latestActivity the
// muted text stands alone, without the mode.
QString ChatRoomSortOptions::activeBannerLabel() const
{
    if (mode != ChatRoomSortMode::latestActivity)
        return deprioritizeMuted ? textsOf(mode).shortLabel + QStringLiteral(" · Hạ ưu tiên tắt TB") : textsOf(mode).label;
    return deprioritizeMuted ? QStringLiteral("Hạ ưu tiên phòng tắt thông báo") : QStringLiteral("Mới nhất");
}

} // namespace tessaly::core
