/*
 * Drives RoomListModel through a played session and checks its rows, texts, counts and signals
 * without a window or a room service. A case delivers rooms to the session's providers, builds the
 * model on the same container, changes an input and reads the rows back through the data roles.
 * rowIds turns the whole list into short strings, so one comparison covers order, headers and
 * spacers together. The session belongs to the fixture and the model to the test body, so the
 * model ends before the container it reads.
 */
#include "features/home/room_list/room_list_model.h"

#include "core/rooms/matrix_room_service.h"
#include "tests/features/home/room_list_fake_session.h"
#include "tests/features/home/room_list_rooms.h"
#include "tests/support/next_signal.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using namespace list_fixtures;

// The model over a session the test plays; no room service exists here.
class RoomListModelTest : public ::testing::Test {
protected:
    // A room service that exists before the case starts would change what the model can mark or
    // look up, so the case stops here.
    void SetUp() override { ASSERT_EQ(core::MatrixRoomService::existing(), nullptr); }

    // Gives one string for each row, in row order: "-" for a spacer, "#" and its text for a
    // header, the bare room id for the rest, placeholders included.
    std::vector<QString> rowIds(const RoomListModel& model) const
    {
        std::vector<QString> ids;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            const QString kind = model.data(index, RoomListModel::KindRole).toString();
            if (kind == u"spacer")
                ids.push_back(QStringLiteral("-"));
            else if (kind == u"header")
                ids.push_back(u'#' + model.data(index, RoomListModel::HeaderTextRole).toString());
            else
                ids.push_back(model.data(index, RoomListModel::RoomIdRole).toString());
        }
        return ids;
    }
    // Takes the first row with this room id. A missing id is recorded as a failure, but the case
    // goes on with an invalid QVariant, which reads as an empty string or false.
    QVariant role(const RoomListModel& model, const QString& roomId, int role) const
    {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row), RoomListModel::RoomIdRole).toString() == roomId)
                return model.data(model.index(row), role);
        ADD_FAILURE() << "no row " << roomId.toStdString();
        return {};
    }

    RoomListFakeSession session_;
};

TEST_F(RoomListModelTest, LoadingThenRoomsThenAFailure)
{
    RoomListModel model(session_.providers, nullptr);
    EXPECT_TRUE(model.loading());
    EXPECT_EQ(model.rowCount(), 0);

    QSignalSpy changed(&model, &RoomListModel::listChanged);
    session_.deliverRooms({room("!a", "An"), invited(room("!i", "Mời"))});
    EXPECT_FALSE(model.loading());
    EXPECT_GE(changed.count(), 1);
    // The invitation was delivered second and still comes first, under its own header; the spacer
    // parts it from the joined rooms.
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"#LỜI MỜI MỚI (1)", "!i", "-", "#TẤT CẢ PHÒNG (1)", "!a"}));
    // Neither room was given unread messages: the one counted is the invitation.
    EXPECT_EQ(model.unreadCount(), 1);
    EXPECT_EQ(model.inviteCount(), 1);

    // A failure after good data empties the list and its counts instead of keeping the old rows;
    // the error text is a fixed beginning plus the exception's message.
    session_.failRooms("mất kết nối");
    EXPECT_EQ(model.errorText(), QStringLiteral("Lỗi tải danh sách: mất kết nối"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.unreadCount(), 0);
}

TEST_F(RoomListModelTest, AStartingSessionShowsLoadingEvenWithRooms)
{
    // The rooms are there before the model is built, so it can only be the session state that
    // holds it at loading. Moving on to syncing lifts that without a new delivery.
    session_.deliverRooms({room("!a", "An")});
    session_.setState(core::MatrixServiceState::loggingIn);
    RoomListModel model(session_.providers, nullptr);
    EXPECT_TRUE(model.loading());
    session_.setState(core::MatrixServiceState::syncing);
    EXPECT_FALSE(model.loading());
}

TEST_F(RoomListModelTest, TheOrderFollowsAChangedSortOptionAtOnce)
{
    session_.deliverRooms({at(room("!b", "Bình"), 1), at(room("!c", "Chi"), 5), at(room("!a", "An"), 10)});
    RoomListModel model(session_.providers, nullptr);
    ASSERT_EQ(rowIds(model), (std::vector<QString>{"!b", "!c", "!a"}));

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Chi stands at row 1, at row 2 while the order is alphabetical, then at row 1 again. A reset
    // would make this persistent index invalid, so it also shows that the row was carried along.
    const QPersistentModelIndex chi(model.index(1));
    session_.setSortOptions({core::ChatRoomSortMode::alphabetical, true, false});
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"!a", "!b", "!c"}));
    // Default options bring back the newest first: 1, 5 and 10 minutes ago.
    session_.setSortOptions({});
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"!b", "!c", "!a"}));
    // The rows moved: a view keeps their delegates instead of making all anew.
    EXPECT_EQ(reset.count(), 0);
    ASSERT_TRUE(chi.isValid());
    EXPECT_EQ(chi.row(), 1);
}

TEST_F(RoomListModelTest, RoomsThatComeGoAndMoveAtOnceLeaveTheOthersRowsInPlace)
{
    session_.deliverRooms({at(room("!a", "An"), 1), at(room("!b", "Bình"), 2), at(room("!c", "Chi"), 3),
                           at(room("!d", "Dũng"), 4)});
    RoomListModel model(session_.providers, nullptr);
    ASSERT_EQ(rowIds(model), (std::vector<QString>{"!a", "!b", "!c", "!d"}));
    const QPersistentModelIndex chi(model.index(2));
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // A single delivery drops !b and !d, adds !e and !f and swaps !a with !c. Chi goes from row 2
    // to row 1, and its persistent index must survive the removals and insertions around it.
    session_.deliverRooms({at(room("!e", "Em"), 1), at(room("!c", "Chi"), 2), at(room("!a", "An"), 3),
                           at(room("!f", "Phúc"), 4)});
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"!e", "!c", "!a", "!f"}));
    EXPECT_EQ(reset.count(), 0);
    ASSERT_TRUE(chi.isValid());
    EXPECT_EQ(chi.row(), 1);
}

// A list emitted again tells no row, so the view redraws nothing; a row that
// shows something else is told alone.
TEST_F(RoomListModelTest, OnlyRowsThatShowSomethingElseAreTold)
{
    const std::vector<core::RoomInfo> rooms{at(room("!a", "An"), 30), at(room("!c", "Chi"), 5),
                                            at(room("!b", "Bình"), 40)};
    session_.deliverRooms(rooms);
    RoomListModel model(session_.providers, nullptr);
    ASSERT_EQ(rowIds(model), (std::vector<QString>{"!c", "!a", "!b"}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // The same vector is sent, not rooms built anew: at() counts back from the current clock, so
    // new ones would carry other times.
    session_.deliverRooms(rooms);
    EXPECT_TRUE(changed.isEmpty());

    std::vector<core::RoomInfo> answered = rooms;
    // Index 1 of the delivered list is !c, which the order by time puts at row 0. Its time stays
    // as it was, so the row changes its text without moving.
    answered[1].lastMessage = QStringLiteral("tạm biệt");
    session_.deliverRooms(answered);
    ASSERT_EQ(changed.size(), 1);
    // The signal's first two arguments are the corners of the changed range; both at row 0 means
    // that one row alone.
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 0);
    EXPECT_EQ(role(model, "!c", RoomListModel::PreviewTextRole).toString(), QStringLiteral("tạm biệt"));
}

TEST_F(RoomListModelTest, FiltersSearchAndSectionChanges)
{
    session_.deliverRooms({direct(unread(room("!d", "Đặng Văn"), 3)), room("!g", "Nhóm Dự án"),
                           pinned(room("!p", "Ghim"))});
    RoomListModel model(session_.providers, nullptr);
    // The section brings its own filter and title, so "direct" is in force without
    // setCurrentFilter.
    model.setSection(QStringLiteral("directMessages"));
    EXPECT_EQ(model.currentFilter(), QStringLiteral("direct"));
    EXPECT_EQ(model.title(), QStringLiteral("Tin nhắn cá nhân"));
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"!d"}));

    model.setCurrentFilter(QStringLiteral("pinned"));
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"!p"}));
    // A new section drops the chosen filter for its own.
    model.setSection(QStringLiteral("allChats"));
    EXPECT_EQ(model.currentFilter(), QStringLiteral("all"));

    // The words are trimmed and put in lower case, and matching ignores Vietnamese marks, so
    // "dang" finds "Đặng Văn". Đ has no Unicode decomposition into d and a mark; stripping
    // combining marks alone would miss it.
    model.setSearchText(QStringLiteral("  DANG "));
    EXPECT_EQ(model.searchWords(), QStringLiteral("dang"));
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"!d"}));
    model.setSearchText(QStringLiteral("không có"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.emptyText(), QStringLiteral("Không tìm thấy kết quả phù hợp"));
    model.setLanguageCode(QStringLiteral("en"));
    EXPECT_EQ(model.emptyText(), QStringLiteral("No matching results found"));
    // With the search cleared, the empty text speaks for the filter again; none of the three rooms
    // is an invitation.
    model.setSearchText(QString());
    model.setCurrentFilter(QStringLiteral("invites"));
    EXPECT_EQ(model.emptyText(), QStringLiteral("No invitations"));
}

TEST_F(RoomListModelTest, RowRolesReadTheRoom)
{
    // 150 unread messages are shown as "99+". The room has a count to show, so it gets no dot.
    core::RoomInfo muted = unread(room("!m", "Bot"), 150);
    muted.isMuted = true;
    muted.highlightCount = 2;
    muted.ownPowerLevel = 100;
    core::RoomInfo marked = room("!u", "Đánh dấu");
    // Marked unread with no count: nothing to put in a pill, so the dot stands in for it.
    marked.isUnread = true;
    session_.deliverRooms({muted, marked});
    RoomListModel model(session_.providers, nullptr);
    EXPECT_EQ(role(model, "!m", RoomListModel::CountTextRole).toString(), QStringLiteral("99+"));
    EXPECT_EQ(role(model, "!m", RoomListModel::MentionTextRole).toString(), QStringLiteral("@2"));
    EXPECT_TRUE(role(model, "!m", RoomListModel::IsMutedRole).toBool());
    EXPECT_EQ(role(model, "!m", RoomListModel::RoleChipRole).toString(), QStringLiteral("admin"));
    EXPECT_FALSE(role(model, "!m", RoomListModel::ShowDotRole).toBool());
    EXPECT_TRUE(role(model, "!u", RoomListModel::ShowDotRole).toBool());
    EXPECT_TRUE(role(model, "!u", RoomListModel::IsUnreadRole).toBool());
    EXPECT_EQ(role(model, "!u", RoomListModel::PreviewTextRole).toString(), QStringLiteral("Chưa có tin nhắn"));
}

TEST_F(RoomListModelTest, WithoutARoomServiceNothingIsMarkedAndSpacesAreEmpty)
{
    session_.deliverRooms({room("!a", "An"), unread(room("!b", "Bình"), 2)});
    RoomListModel model(session_.providers, nullptr);

    QSignalSpy activated(&model, &RoomListModel::roomActivated);
    // Opening an unread room would be a reason to mark it read, yet activate only emits its signal
    // here and must not bring the service into being.
    model.activate(QStringLiteral("!b"));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("!b"));
    EXPECT_EQ(core::MatrixRoomService::existing(), nullptr);

    model.setSelectedSpaceId(QStringLiteral("!space"));
    EXPECT_EQ(model.rowCount(), 0);
    model.setSelectedSpaceId(QString());
    EXPECT_EQ(model.rowCount(), 2);

    QSignalSpy finished(&model, &RoomListModel::markAllAsReadFinished);
    QSignalSpy snackBar(&model, &RoomListModel::snackBarRequested);
    model.markAllAsRead();
    // The signal may come within the call or later. QSignalSpy::wait waits for a further emission,
    // so the count is looked at first; otherwise an early signal would end in a timeout.
    ASSERT_TRUE(finished.count() == 1 || finished.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    ASSERT_EQ(snackBar.count(), 1);
    EXPECT_EQ(snackBar.at(0).at(0).toString(), QStringLiteral("Tất cả cuộc trò chuyện đã được đánh dấu đã đọc"));
    EXPECT_EQ(snackBar.at(0).at(1).toInt(), 2000);
}

TEST_F(RoomListModelTest, TheNarrowListUsesTheSlidingItems)
{
    session_.setSliding({room("!a", "An"), invited(room("!i", "Mời"))},
                        {core::SdkSlidingRoomListItem(room("!a", "An")), core::SlidingRoomPlaceholder{"!p", "Chờ", 4},
                         core::SdkSlidingRoomListItem(invited(room("!i", "Mời")))});
    RoomListModel model(session_.providers, nullptr);
    model.setMobile(true);
    // The room list stream has delivered nothing in this case, so the narrow list takes its
    // loading state from elsewhere.
    EXPECT_FALSE(model.loading());
    EXPECT_TRUE(model.hasRooms());
    // The invitation moves up from third place under its header, but the other items follow with
    // no spacer or second header, unlike in the wide list.
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"#LỜI MỜI MỚI (1)", "!i", "!a", "!p"}));
    EXPECT_EQ(role(model, "!p", RoomListModel::KindRole).toString(), QStringLiteral("placeholder"));
    EXPECT_EQ(role(model, "!p", RoomListModel::TitleRole).toString(), QStringLiteral("Chờ"));
    EXPECT_EQ(role(model, "!a", RoomListModel::PreviewTextRole).toString(), QStringLiteral("..."));
    EXPECT_EQ(model.unreadCount(), 1);

    // The groups filter drops the placeholder and keeps the invitation; the direct filter below
    // leaves no row at all.
    model.setCurrentFilter(QStringLiteral("groups"));
    EXPECT_EQ(rowIds(model), (std::vector<QString>{"#LỜI MỜI MỚI (1)", "!i", "!a"}));
    model.setCurrentFilter(QStringLiteral("direct"));
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.emptyText(), QStringLiteral("Chưa có cuộc trò chuyện cá nhân nào"));
    model.setSearchText(QStringLiteral("x"));
    EXPECT_EQ(model.emptyText(), QStringLiteral("Không tìm thấy kết quả"));

    session_.setSliding({}, {});
    EXPECT_FALSE(model.hasRooms());
}

} // namespace
} // namespace tessaly::features::home
