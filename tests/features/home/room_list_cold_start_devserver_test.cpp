/*
 * Signs in to a devserver process, drops the client, restores the session from what was stored,
 * and checks that the first rows the room list shows are already its final ones. SetUp does the
 * first half and ends with a disposed client; the test body then builds the model before it
 * restores the session, so a handler on listChanged can copy the first rows. Signal spies emptied
 * at that moment hold only what happened afterwards. The session, the secure store and the app
 * root are shared through static accessors, so TearDown has to detach what SetUp installed.
 */
#include "app/app_root.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "features/home/room_list/room_list_model.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/provider_container.h"
#include "tests/core/run_until.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace tessaly::features::home {
namespace {

using tessaly::testing::awaitTask;

// The seeded clear rooms and one encrypted room of the test's own.
constexpr int kSeededRooms = 30;
// 30 + 1 = 31. Both the wait in SetUp and the check of the first rows compare with this, so
// another room created in SetUp has to be counted here.
constexpr int kRooms = kSeededRooms + 1;
// Must not occur in a seeded room's row, because the test expects exactly one row to contain it.
const QString kSecretText = QStringLiteral("tin kín cuối");

// The name becomes the last part of the test's name, so googletest needs it unique and free of
// spaces or punctuation.
struct Case {
    const char* name;
    QStringList devserverFlags;
};

// What a row shows but its time, which may turn a minute meanwhile.
QStringList rowsOf(const RoomListModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        QStringList shown;
        for (const int role : {RoomListModel::KeyRole, RoomListModel::TitleRole, RoomListModel::PreviewTextRole,
                               RoomListModel::CountTextRole, RoomListModel::IsUnreadRole})
            shown.append(model.data(at, role).toString());
        rows.append(shown.join(u" | "));
    }
    return rows;
}

// Counts by kind rather than by rowCount(), which would take in rows that are not rooms. Each
// comparison adds 1 or 0.
int roomRowsOf(const RoomListModel& model)
{
    int rooms = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        rooms += model.data(model.index(row), RoomListModel::KindRole).toString() == QLatin1String("room");
    return rooms;
}

// The account "bench" in rooms of ten messages each and an encrypted room
// with a message of its own, signed in once; then the app starts again from
// what it stored, as a cold start does.
class RoomListColdStartDevserverTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        QStringList flags{QStringLiteral("--bench-rooms"), QString::number(kSeededRooms)};
        server_.emplace(flags + GetParam().devserverFlags);
        // A fatal failure here skips the test body, but googletest still runs TearDown.
        ASSERT_FALSE(server_->url().isEmpty()) << server_->error().toStdString();
        // Set before the session starts, so that data folders looked up through the XDG variable
        // land in the temporary directory.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        core::RoomSessions::install(session());
        app::AppRoot::setInstance(&root_);
        awaitTask(session().initialize());
        awaitTask(session().loginWithPassword(server_->url().toString(), QStringLiteral("bench"),
                                              QStringLiteral("demo-password")));
        ASSERT_TRUE(session().isLoggedIn());
        // Passed as initial state, so the room is encrypted from its creation, before any message
        // can be sent in clear.
        const nlohmann::ordered_json encryption = {{"type", "m.room.encryption"},
                                                   {"state_key", ""},
                                                   {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        const QString secretRoom = QString::fromStdString(awaitTask(session().client().api()->createRoom(
            {{"name", "Phòng kín"}, {"initial_state", nlohmann::ordered_json::array({encryption})}})));
        // The room is created on the server; the message is sent only once the room service knows
        // the room as well.
        ASSERT_TRUE(tessaly::testing::runUntil([&] { return rooms().getRoomById(secretRoom).has_value(); }));
        awaitTask(rooms().sendTextMessage(secretRoom, kSecretText));
        // Three things must hold together: 31 rooms, a list at rest, and the sent text as the
        // encrypted room's last message. Disposing of the client sooner could leave the restart
        // with less than the test expects to see.
        ASSERT_TRUE(tessaly::testing::runUntil([&] {
            const auto secret = rooms().getRoomInfoById(secretRoom);
            return int(rooms().getRooms().size()) == kRooms && rooms().roomListAtRest() && secret
                && secret->lastMessage == kSecretText;
        })) << "the sign-in never listed every room with its preview";
        // Ends the client without a logout: the test body calls only initialize() and expects to
        // be logged in again.
        awaitTask(session()._disposeCurrentClient());
    }
    void TearDown() override
    {
        // Cleared first, since root_ is a member and is destroyed once TearDown is over.
        app::AppRoot::setInstance(nullptr);
        awaitTask(session()._disposeCurrentClient());
        core::MatrixSecureStore::setSharedForTesting(nullptr);
    }
    static core::MatrixService& session() { return core::MatrixService::instance(); }
    static core::MatrixRoomService& rooms() { return core::MatrixRoomService::instance(session()); }

    // Members are destroyed in reverse order: root_ goes before the providers_ it was built on,
    // and the server process goes last.
    std::optional<tessaly::testing::DevserverProcess> server_;
    QTemporaryDir data_;
    tessaly::testing::InMemorySecureStorage storage_;
    tessaly::testing::TemporaryPreferences preferences_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
};

TEST_P(RoomListColdStartDevserverTest, TheFirstRowsAreTheSettledList)
{
    // The list is there before the session is restored, as the app's view is.
    RoomListModel model(providers_, nullptr);
    // The spies are attached before the session is restored, so no early change to the model is
    // missed.
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The rows the list view draws first, and how many changes came until then.
    QStringList first;
    qsizetype changesAtFirst = 0;
    // Takes one snapshot only. Calls made while the model is loading or has no rows are passed
    // over, so an empty list on the way does not count as the first one.
    const auto takeFirst = [&] {
        if (!first.isEmpty() || model.loading() || model.rowCount() == 0)
            return;
        first = rowsOf(model);
        EXPECT_EQ(roomRowsOf(model), kRooms) << "the first rows left rooms out";
        // Forgets the inserts and resets that built the first rows; anything recorded from here on
        // is a change the user would see.
        for (QSignalSpy* spy : {&moved, &inserted, &removed, &reset})
            spy->clear();
        // This spy is not emptied but marked: with 3 changes so far, the loop at the end starts at
        // index 3.
        changesAtFirst = changed.size();
    };
    QObject::connect(&model, &RoomListModel::listChanged, &model, takeFirst);
    awaitTask(session().initialize());
    ASSERT_TRUE(session().isLoggedIn());
    // Made after initialize() because it watches the client of the restored session.
    QSignalSpy synced(&session().client(), &platform::matrix::MatrixClient::synced);

    // A sync with nothing new lands, and the list's repairs end.
    ASSERT_TRUE(tessaly::testing::runUntil([&] { return !synced.isEmpty() && rooms().roomListAtRest(); }));

    // Fatal, since the checks below would say little about an empty snapshot.
    ASSERT_FALSE(first.isEmpty()) << "the list never showed its rows";
    EXPECT_EQ(first.filter(kSecretText).size(), 1) << "the encrypted room's message was not previewed\n"
                                                   << first.join(u'\n').toStdString();
    // filter() matches substrings. Seeded rooms hold ten messages, so message 10 is the last, and
    // 30 rows must show it.
    EXPECT_EQ(first.filter(QStringLiteral("Tin nhắn 10 của Phòng đo thử")).size(), kSeededRooms)
        << "a clear room's last message was not previewed\n" << first.join(u'\n').toStdString();
    // Compares only the two end states; the spies below also catch a row that moved away and came
    // back.
    EXPECT_EQ(rowsOf(model), first) << "the rows drawn first changed before the list settled";
    EXPECT_TRUE(moved.isEmpty()) << "rows were re-sorted";
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_TRUE(reset.isEmpty());
    // Argument 2 of dataChanged is the list of roles. An empty list, which in Qt means that all
    // roles may have changed, fails here too.
    for (qsizetype at = changesAtFirst; at < changed.size(); ++at)
        EXPECT_EQ(changed.at(at).at(2).value<QList<int>>(), QList<int>{RoomListModel::TimeTextRole})
            << "a row changed more than its time";
}

INSTANTIATE_TEST_SUITE_P(Syncs, RoomListColdStartDevserverTest,
                         ::testing::Values(Case{"sliding", {}}, Case{"full", {QStringLiteral("--no-sliding-sync")}}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::features::home
