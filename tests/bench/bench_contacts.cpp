// The contacts benchmark's program, run by scripts/bench-contacts on the
// account bench_sign_in signed in:
//   bench_contacts keystroke  restores the session on the stored data, loads
//                             the full member lists of its rooms, builds the
//                             company directory as the contacts screen does,
//                             then types a name one character at a time and,
//                             for every mode of the company directory tab,
//                             times filtering and sorting the directory after
//                             each keystroke; prints
//                             "contacts-keystroke entries=… keystrokes=… median-ms=… worst-ms=…"
//   bench_contacts frame      the same up to the member lists, then shows the
//                             contacts screen on its first tab, waits until it
//                             holds the whole directory, switches to the
//                             company directory tab and times the switch to
//                             the first frame that draws its colleagues' rows
//                             and to the first frame with the tab in place;
//                             prints
//                             "contacts-frame entries=… rows-ms=… in-place-ms=… set-ms=…"
//                             (set-ms: the part before the screen returns to the event loop).
#include "app/first_rows_frame.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/users/company_directory.h"
#include "core/rooms/room_sessions.h"
#include "features/contacts/models/contact_list_order.h"
#include "features/contacts/screens/contacts_directory_tab.h"
#include "features/contacts/screens/contacts_screen_controller.h"
#include "host/graphics_backend.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/process_memory.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"
#include "tests/support/qml_test_window.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace tessaly::features::contacts;
using tessaly::core::MatrixRoomService;
using tessaly::core::MatrixService;

// Typed character by character; every prefix is one keystroke.
const QString kTypedName = QStringLiteral("nguyễn văn an");
constexpr int kRounds = 20;

PresenceSnapshot cachedPresence(const QList<tessaly::core::ContactEntry>& entries)
{
    PresenceSnapshot snapshot;
    auto* presence = tessaly::core::RoomSessions::instance().presenceSession().repository();
    if (!presence)
        return snapshot;
    for (const auto& entry : entries) {
        if (auto cached = presence->cached(entry.userId))
            snapshot.insert(entry.userId, *cached);
    }
    return snapshot;
}

// Restores the session on the stored data with the full member lists of its
// rooms; false, with the reason on standard error, without a stored session.
QCoro::Task<bool> restoreWithMembers()
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "bench_contacts: no stored session; run bench_sign_in first\n");
        co_return false;
    }
    // The room service follows the session from here on, as in the app.
    MatrixRoomService::instance(session);
    auto& client = session.client();
    // The sync loads members lazily; the directory lists every member of the rooms.
    const auto stored = client.rooms();
    for (const auto& room : stored) {
        if (room.membership() == "join")
            co_await client.loadRoomMembers(room.id());
    }
    co_return true;
}

QList<tessaly::core::ContactEntry> knownDirectory()
{
    MatrixService& session = MatrixService::instance();
    const QString own = session.userId().value_or(QString());
    return tessaly::core::buildKnownContacts(tessaly::core::buildCompanyDirectory(own, session.client().rooms()));
}

QCoro::Task<int> measureKeystrokes()
{
    const bool restored = co_await restoreWithMembers();
    if (!restored)
        co_return 1;
    MatrixService& session = MatrixService::instance();
    MatrixRoomService& rooms = MatrixRoomService::instance(session);
    const QList<tessaly::core::ContactEntry> directory = knownDirectory();
    std::vector<tessaly::core::RoomInfo> directRooms;
    for (const auto& room : rooms.getRooms(tessaly::core::RoomListFilter::directMessages)) {
        if (room.membership == QLatin1String("join"))
            directRooms.push_back(room);
    }

    std::vector<double> keystrokeMs;
    for (int round = 0; round < kRounds; ++round) {
        for (const ContactSortMode mode : offeredSortModes(ContactsTab::contacts)) {
            for (qsizetype typed = 1; typed <= kTypedName.size(); ++typed) {
                QElapsedTimer clock;
                clock.start();
                const auto found = filterContacts(directory, kTypedName.left(typed));
                const PresenceSnapshot presence =
                    mode == ContactSortMode::onlineFirst ? cachedPresence(found) : PresenceSnapshot();
                const auto shown = sortContacts(found, mode, presence, directRooms);
                keystrokeMs.push_back(clock.nsecsElapsed() / 1e6);
                if (shown.size() != found.size())
                    co_return 1;
            }
        }
    }
    std::sort(keystrokeMs.begin(), keystrokeMs.end());
    std::printf("contacts-keystroke entries=%lld keystrokes=%zu median-ms=%.3f worst-ms=%.3f\n",
                static_cast<long long>(directory.size()), keystrokeMs.size(), keystrokeMs[keystrokeMs.size() / 2],
                keystrokeMs.back());
    co_await session.stopSync();
    co_return 0;
}

// The directory list once some of it lies inside the tab pages' area
// (whole: once it fills that area); null before.
QQuickItem* directoryOnScreen(QQuickItem* screen, bool whole)
{
    QQuickItem* list = tessaly::testing::findItem(screen, QStringLiteral("contactsDirectoryList"));
    QQuickItem* pages = tessaly::testing::findItem(screen, QStringLiteral("contactsPages"));
    if (!list || !pages)
        return nullptr;
    const QRectF area = pages->mapRectToScene(pages->boundingRect());
    const QRectF shown = list->mapRectToScene(list->boundingRect()).intersected(area);
    const bool enough = whole ? shown.width() >= area.width() - 0.5 : shown.width() >= 1.0;
    return enough && shown.height() >= 1.0 ? list : nullptr;
}

// Waits until the screen's company directory tab holds that many colleagues.
QCoro::Task<bool> directoryFilled(ContactsDirectoryTab& tab, qsizetype entries)
{
    for (int i = 0; i < 6000 && !(tab.status() == QLatin1String("data") && tab.contactCount() == entries); ++i)
        co_await QCoro::sleepFor(10ms);
    co_return tab.status() == QLatin1String("data") && tab.contactCount() == entries;
}

QCoro::Task<int> measureFrame()
{
    const bool restored = co_await restoreWithMembers();
    if (!restored)
        co_return 1;
    const qsizetype entries = knownDirectory().size();

    tessaly::bench::BenchView view;
    QQuickItem* screen = view.show("import Tessaly.Contacts\nContactsScreen {}\n");
    if (!screen)
        co_return 1;
    auto* controller = screen->property("controller").value<ContactsScreenController*>();
    if (!controller || controller->currentTab() != 0) {
        std::fprintf(stderr, "bench_contacts: the contacts screen did not open on its first tab\n");
        co_return 1;
    }
    const bool filled = co_await directoryFilled(*controller->directory(), entries);
    if (!filled) {
        std::fprintf(stderr, "bench_contacts: the company directory tab did not get its %lld colleagues within a minute\n",
                     static_cast<long long>(entries));
        co_return 1;
    }
    // What opening the screen set going settles first.
    co_await QCoro::sleepFor(500ms);

    const QString personRow = QStringLiteral("contactsDirectoryRow_known");
    tessaly::app::FirstRowsFrame rows(view.window(), [screen] { return directoryOnScreen(screen, false); }, personRow);
    tessaly::app::FirstRowsFrame inPlace(view.window(), [screen] { return directoryOnScreen(screen, true); }, personRow);
    auto rowsDrawn = qCoro(&rows, &tessaly::app::FirstRowsFrame::swapped, 30s);
    auto placed = qCoro(&inPlace, &tessaly::app::FirstRowsFrame::swapped, 30s);
    rows.start();
    inPlace.start();
    // As a tap on the tab does.
    controller->setCurrentTab(1);
    const double setMs = rows.millisecondsSinceStart();
    view.window().update();
    co_await std::move(rowsDrawn);
    co_await std::move(placed);
    if (!rows.seen() || !inPlace.seen()) {
        std::fprintf(stderr, "bench_contacts: the company directory tab drew no rows within 30 s\n");
        co_return 1;
    }
    std::printf("contacts-frame entries=%lld rows-ms=%.1f in-place-ms=%.1f set-ms=%.1f\n",
                static_cast<long long>(controller->directory()->contactCount()), rows.milliseconds(),
                inPlace.milliseconds(), setMs);
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc == 2 ? QByteArray(argv[1]) : QByteArray();
    if (mode != "keystroke" && mode != "frame") {
        std::fprintf(stderr, "usage: bench_contacts keystroke|frame\n");
        return 2;
    }
    const bool frame = mode == "frame";
    if (frame) {
        // As the app does at start, and its host before the application object.
        tessaly::plugins::keepLargeBlocksOutOfHeap();
        tessaly::host::chooseGraphicsBackend();
    }
    QGuiApplication app(argc, argv);
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        auto run = frame ? measureFrame() : measureKeystrokes();
        std::move(run).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}
