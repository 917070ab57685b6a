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
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/users/company_directory.h"
#include "core/rooms/room_sessions.h"
#include "features/contacts/models/contact_list_order.h"
#include "platform/matrix/matrix_client.h"
#include "tests/bench/bench_session.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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

QCoro::Task<int> measure()
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn()) {
        std::fprintf(stderr, "bench_contacts: no stored session; run bench_sign_in first\n");
        co_return 1;
    }
    MatrixRoomService& rooms = MatrixRoomService::instance(session);
    auto& client = session.client();
    // The sync loads members lazily; the directory lists every member of the rooms.
    const auto stored = client.rooms();
    for (const auto& room : stored) {
        if (room.membership() == "join")
            co_await client.loadRoomMembers(room.id());
    }
    const QString own = session.userId().value_or(QString());
    const QList<tessaly::core::ContactEntry> directory =
        tessaly::core::buildKnownContacts(tessaly::core::buildCompanyDirectory(own, client.rooms()));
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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString mode = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("keystroke")) {
        std::fprintf(stderr, "usage: bench_contacts keystroke\n");
        return 2;
    }
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        auto run = measure();
        std::move(run).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}
