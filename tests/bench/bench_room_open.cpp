// The room-open benchmark's program, run by scripts/bench-room-open on an
// account bench_sign_in signed in:
//   bench_room_open measure  restores the session on the stored data, shows
//                            the room screen, times setting its room to the
//                            first frame with message rows, then scrolls back
//                            through all messages and reads the resident
//                            memory before and after; prints
//                            "room-open open-ms=… rss-before-kib=… rss-after-kib=… rows=… set-ms=… cpu-ms=… paging-ms=…"
//                            (set-ms: the part before the screen returns to the event loop;
//                            cpu-ms: the processor time of the open; paging-ms: scrolling
//                            back to the first message);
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
#include "tests/support/qml_test_window.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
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

// Scrolls the list to its oldest end page after page, as a reader does;
// false when a page does not come within a minute.
QCoro::Task<bool> pageThroughHistory(MatrixRoomService& rooms, ChatDetailController& chat, QQuickItem& list,
                                     QString roomId)
{
    while (rooms.canRequestHistory(roomId)) {
        // Coming near the oldest end asks for the page; asked again, it is not asked twice.
        QMetaObject::invokeMethod(&list, "positionViewAtEnd");
        // A page from the store is shown before the call returns; nothing can end a wait armed after it.
        chat.scroll()->loadOlderMessages();
        // Looked at every few milliseconds: a page from the homeserver can
        // change the loading state twice before a signal's awaiter resumes.
        QElapsedTimer page;
        page.start();
        while (chat.scroll()->isLoadingOlder()) {
            if (page.elapsed() > 60'000)
                co_return false;
            co_await QCoro::sleepFor(2ms);
        }
        // Lets the list lay out and draw the page, as it does while scrolled.
        co_await QCoro::sleepFor(1ms);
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
        bool paged = false;
        QElapsedTimer paging;
        paging.start();
        if (list)
            paged = co_await pageThroughHistory(rooms, *chat, *list, roomId);
        const qint64 pagingMs = paging.elapsed();
        if (!paged) {
            std::fprintf(stderr, "bench_room_open: a page of history did not come within a minute\n");
            co_return 1;
        }
        co_await QCoro::sleepFor(1s);
        const long after = tessaly::plugins::residentMemoryKib();
        std::printf("room-open open-ms=%.1f rss-before-kib=%ld rss-after-kib=%ld rows=%d set-ms=%.1f cpu-ms=%.1f "
                    "paging-ms=%lld\n",
                    openMs, before, after, chat->timeline()->rowCount(), setMs, cpuMs, static_cast<long long>(pagingMs));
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
