// The room-open benchmark's program, run by scripts/bench-room-open on an
// account bench_sign_in signed in:
//   bench_room_open measure  restores the session on the stored data, shows
//                            the room screen, times setting its room to the
//                            first frame with message rows, then turns a mouse
//                            wheel over the list (WheelPaging's rate) until
//                            the first message is drawn, and reads the resident
//                            memory before and after; prints
//                            "room-open open-ms=… rss-before-kib=… rss-after-kib=… rows=… set-ms=… cpu-ms=… paging-ms=…
//                            longest-pause-ms=… paused-ms=… pauses=… notches=… px-per-notch=…"
//                            (set-ms: the part before the screen returns to the event loop;
//                            cpu-ms: the processor time of the open; paging-ms: from the
//                            first notch to the frame that shows the first message; the
//                            pauses: the wheel turning at the top while a page is awaited);
//   bench_room_open open     the same up to the first frame only, for a profiler.
#include "app/first_rows_frame.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "host/graphics_backend.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/plugins/process_memory.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"
#include "tests/bench/wheel_paging.h"
#include "tests/support/qml_test_window.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using tessaly::core::MatrixRoomService;
using tessaly::core::MatrixService;
using tessaly::features::chat::ChatDetailController;

constexpr const char* kRoomName = "Lịch sử đo thử";

// The room's id from the stored state; empty while it is not stored.
QString historyRoom(tessaly::platform::matrix::MatrixStore& store)
{
    for (const auto& room : store.rooms()) {
        const auto name = store.stateEvent(room.roomId, "m.room.name", "");
        if (name && name->content.value("name", std::string()) == kRoomName)
            return QString::fromStdString(room.roomId);
    }
    return {};
}

QCoro::Task<QString> restoredRoom()
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "bench_room_open: no stored session; run bench_sign_in first\n");
        co_return QString();
    }
    const QString roomId = historyRoom(session.client().database());
    if (roomId.isEmpty())
        std::fprintf(stderr, "bench_room_open: the room \"%s\" is not stored\n", kRoomName);
    co_return roomId;
}

// Waits until the room service knows the room, as the room list does before it can be opened.
QCoro::Task<bool> roomKnown(MatrixRoomService& rooms, QString roomId)
{
    for (int i = 0; i < 3000 && !rooms.getRoomById(roomId); ++i)
        co_await QCoro::sleepFor(10ms);
    co_return rooms.getRoomById(roomId).has_value();
}

// The delegate of the room's first message, once no older rows are to come and it is made.
QQuickItem* firstMessageRow(const tessaly::features::chat::TimelineListModel& model, QQuickItem& list)
{
    const auto& rows = model.rows();
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        if (rows[static_cast<size_t>(i)].kind != tessaly::features::chat::TimelineRowKind::message)
            continue;
        QQuickItem* row = nullptr;
        QMetaObject::invokeMethod(&list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, i));
        return row;
    }
    return nullptr;
}

// Turns the wheel over the list until the room's first message is drawn in
// view; false when the list neither moves nor gets a page for a minute.
QCoro::Task<bool> wheelThroughHistory(tessaly::bench::WheelPaging& wheel)
{
    wheel.start();
    // The time is taken at the frame; looking now and then does not bias it.
    while (!wheel.done()) {
        co_await QCoro::sleepFor(100ms);
        if (wheel.stalledMs() > 60'000)
            co_return false;
    }
    co_return true;
}

QCoro::Task<int> measure(bool pageThrough)
{
    const QString roomId = co_await restoredRoom();
    if (roomId.isEmpty())
        co_return 1;
    MatrixRoomService& rooms = MatrixRoomService::instance(MatrixService::instance());
    const bool known = co_await roomKnown(rooms, roomId);
    if (!known) {
        std::fprintf(stderr, "bench_room_open: the room service does not know the room\n");
        co_return 1;
    }

    tessaly::bench::BenchView view;
    QQuickItem* screen = view.show("import Tessaly.Chat\nChatDetailScreen {}\n");
    if (!screen)
        co_return 1;
    co_await QCoro::sleepFor(200ms);

    tessaly::app::FirstRowsFrame frame(
        view.window(), [screen] { return tessaly::testing::findItem(screen, QStringLiteral("timelineList")); },
        QStringLiteral("timelineRow_"));
    auto drawn = qCoro(&frame, &tessaly::app::FirstRowsFrame::swapped, 30s);
    frame.start();
    screen->setProperty("roomId", roomId);
    // What the screen does before it returns to the event loop, apart from laying out and drawing.
    const double setMs = frame.millisecondsSinceStart();
    view.window().update();
    co_await std::move(drawn);
    if (!frame.seen()) {
        std::fprintf(stderr, "bench_room_open: no message rows drawn within 30 s\n");
        co_return 1;
    }
    const double openMs = frame.milliseconds();
    const double cpuMs = frame.cpuMilliseconds();
    if (pageThrough) {
        // What the open set going (decryption, receipts, the composer) settles first.
        co_await QCoro::sleepFor(1s);
        const long before = tessaly::plugins::residentMemoryKib();
        auto* chat = screen->property("controller").value<ChatDetailController*>();
        QQuickItem* list = tessaly::testing::findItem(screen, QStringLiteral("timelineList"));
        if (!list) {
            std::fprintf(stderr, "bench_room_open: the screen has no timeline list\n");
            co_return 1;
        }
        const auto moreToCome = [&rooms, chat, roomId] {
            return chat->scroll()->isLoadingOlder() || rooms.canRequestHistory(roomId);
        };
        tessaly::bench::WheelPaging wheel(
            view.window(), *list,
            [chat, list, moreToCome] { return moreToCome() ? nullptr : firstMessageRow(*chat->timeline(), *list); },
            moreToCome);
        if (!co_await wheelThroughHistory(wheel)) {
            std::fprintf(stderr, "bench_room_open: the list neither moved nor got a page for a minute\n");
            co_return 1;
        }
        co_await QCoro::sleepFor(1s);
        const long after = tessaly::plugins::residentMemoryKib();
        std::printf("room-open open-ms=%.1f rss-before-kib=%ld rss-after-kib=%ld rows=%d set-ms=%.1f cpu-ms=%.1f "
                    "paging-ms=%lld longest-pause-ms=%lld paused-ms=%lld pauses=%d notches=%d px-per-notch=%.1f\n",
                    openMs, before, after, chat->timeline()->rowCount(), setMs, cpuMs,
                    static_cast<long long>(wheel.milliseconds()), static_cast<long long>(wheel.longestPauseMs()),
                    static_cast<long long>(wheel.pausedMs()), wheel.pauses(), wheel.notches(), wheel.pixelsPerNotch());
    } else {
        std::printf("room-open open-ms=%.1f set-ms=%.1f cpu-ms=%.1f\n", openMs, setMs, cpuMs);
    }
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As the app does at start.
    tessaly::plugins::keepLargeBlocksOutOfHeap();
    // As the app's host does, before the application object.
    tessaly::host::chooseGraphicsBackend();
    QGuiApplication app(argc, argv);
    const QString mode = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("measure") && mode != QLatin1String("open")) {
        std::fprintf(stderr, "usage: bench_room_open measure|open\n");
        return 2;
    }
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        auto run = measure(mode == QLatin1String("measure"));
        std::move(run).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}
