/*
 * Builds the groups tab's rows from the room list, the tab's sort mode and its query. The
 * constructor subscribes to all three, and each change runs the same full rebuild, which reports
 * through rowsChanged. Without room data the list holds a header and one state row; with data it
 * holds a counted header and the filtered, sorted groups.
 */
#include "features/contacts/screens/contacts_groups_tab.h"

#include "core/providers/session_providers.h"
#include "core/utils/room_route_path.h"
#include "features/contacts/models/contact_list_order.h"
#include "features/contacts/providers/contact_sort_notifier.h"
#include "features/contacts/screens/contacts_list_rows.h"
#include "features/contacts/screens/contacts_screen_controller.h"

namespace tessaly::features::contacts {
namespace {

using namespace Qt::StringLiterals;

// Selects this tab's query in the screen controller and must match its tab numbering.
constexpr int kGroupsTab = 2;

} // namespace

// An unknown count is kept apart from zero: 12 gives "12 thành viên", 0 gives "0 thành viên", and
// no value gives "Chưa rõ số thành viên".
QString ContactsGroupsTab::memberText(const std::optional<int>& joinedMemberCount)
{
    return joinedMemberCount ? QString::number(*joinedMemberCount) + QStringLiteral(" thành viên")
                             : QStringLiteral("Chưa rõ số thành viên");
}

ContactsGroupsTab::ContactsGroupsTab(ContactsScreenController& screen) : QObject(&screen), screen_(screen)
{
    rooms_ = screen_.providers().listen(core::roomListStreamProvider, [this](auto&) { rebuild(); });
    mode_ = screen_.providers().listen(contactSortModeProvider(ContactsTab::groups), [this](auto&) { rebuild(); });
    connect(&screen_, &ContactsScreenController::queriesChanged, this, &ContactsGroupsTab::rebuild);
    // Fills the rows once at construction, without waiting for a first notification.
    rebuild();
}

void ContactsGroupsTab::rebuild()
{
    const auto& rooms = screen_.providers().read(core::roomListStreamProvider).value();
    status_ = asyncStatus(rooms);
    items_.clear();
    groupCount_ = 0;
    // Data is tested before the error, as in asyncStatus(), so a value holding both still shows
    // its groups and the status agrees with the rows. The count stays 0 on this path, and the
    // early return has to emit rowsChanged itself.
    if (!rooms.hasData()) {
        items_ << row(u"header", {{u"title"_s, u"Nhóm chat"_s}});
        items_ << (rooms.hasError() ? row(u"retry", {{u"text"_s, u"Không thể tải nhóm chat"_s}})
                                    : row(u"loading", {{u"text"_s, u"Đang tải nhóm chat..."_s}}));
        Q_EMIT rowsChanged();
        return;
    }
    const std::vector<core::RoomInfo> groups = orderedGroups(*rooms.value);
    groupCount_ = int(groups.size());
    items_ << row(u"header", {{u"title"_s, u"Nhóm chat ("_s + QString::number(groupCount_) + u')'}});
    // The empty row appears both when there are no joined groups and when the query matches none;
    // the header then shows 0.
    if (groups.empty())
        items_ << row(u"empty", {});
    for (const core::RoomInfo& room : groups)
        items_ << row(u"group", {{u"roomId"_s, room.roomId},
                                 {u"title"_s, room.name},
                                 {u"avatarUrl"_s, room.avatarUrl.value_or(QString())},
                                 {u"memberText"_s, memberText(room.joinedMemberCount)},
                                 {u"path"_s, core::roomRoutePath(room.roomId)}});
    Q_EMIT rowsChanged();
}

// Filters before sorting, so the sort handles only the rooms that will be shown. Both results are
// new vectors, and the provider's room list is left as it was.
std::vector<core::RoomInfo> ContactsGroupsTab::orderedGroups(const std::vector<core::RoomInfo>& rooms) const
{
    return sortGroupRooms(filterGroupRooms(rooms, screen_.queryFor(kGroupsTab)),
                          screen_.providers().read(contactSortModeProvider(ContactsTab::groups)).value());
}

} // namespace tessaly::features::contacts
