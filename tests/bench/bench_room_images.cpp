// The picture-scrolling benchmark's program, run by scripts/bench-room-images
// on an account bench_sign_in signed in:
//   bench_room_images prepare N  sends N pictures of about 200 KB each (JPEG,
//                                1280 × 960, each its own) into a new room
//                                "Ảnh đo thử";
//   bench_room_images measure    restores the session, shows the room screen
//                                and scrolls from the newest picture to the
//                                oldest as a reader does, letting the pictures
//                                in view load at every step; prints
//                                "room-images pictures=… rss-before-kib=… rss-peak-kib=… rss-after-kib=…"
//                                (pictures: how many different ones were drawn).
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "host/graphics_backend.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/plugins/process_memory.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"
#include "tests/support/qml_test_window.h"

#include <QBuffer>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using tessaly::core::MatrixRoomService;
using tessaly::core::MatrixService;
using Json = nlohmann::ordered_json;

constexpr const char* kRoomName = "Ảnh đo thử";
constexpr qsizetype kTargetBytes = 200 * 1024;

// A photo-like JPEG of its own for each seed: soft shapes over a gradient
// with a little grain, at the quality that brings it near 200 KB.
QByteArray pictureBytes(quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(1280, 960, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 120, 220));
    gradient.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 160, 120));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 150, 200, 140));
        painter.drawEllipse(QPointF(random.bounded(1280), random.bounded(960)), random.bounded(40, 220),
                            random.bounded(40, 220));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(17)) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                           std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    QByteArray bytes;
    for (int quality = 90; quality >= 30; quality -= 5) {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        if (bytes.size() <= kTargetBytes)
            break;
    }
    return bytes;
}

QCoro::Task<bool> restored()
{
    MatrixService& session = MatrixService::instance();
    co_await session.initialize();
    if (!session.isLoggedIn())
        std::fprintf(stderr, "bench_room_images: no stored session; run bench_sign_in first\n");
    co_return session.isLoggedIn();
}

QCoro::Task<int> prepare(int pictures)
{
    if (!co_await restored())
        co_return 1;
    std::shared_ptr<tessaly::platform::matrix::MatrixApi> api = MatrixService::instance().client().api();
    // Named arguments only: temporaries in an awaited call are destroyed
    // twice by this compiler's coroutines.
    const Json room = {{"name", kRoomName}, {"preset", "private_chat"}};
    const std::string roomId = co_await api->createRoom(room);
    const QByteArray jpeg("image/jpeg");
    const std::string messageType = "m.room.message";
    qint64 total = 0;
    for (int i = 1; i <= pictures; ++i) {
        const QByteArray bytes = pictureBytes(quint32(i));
        total += bytes.size();
        const std::string name = "anh-" + std::to_string(i) + ".jpg";
        const std::string uri = co_await api->uploadMedia(bytes, jpeg, name);
        const Json content = {{"msgtype", "m.image"},
                              {"body", name},
                              {"url", uri},
                              {"info", {{"mimetype", "image/jpeg"}, {"size", bytes.size()}, {"w", 1280}, {"h", 960}}}};
        const std::string transaction = "bench-picture-" + std::to_string(i);
        co_await api->sendMessageEvent(roomId, messageType, transaction, content);
    }
    std::printf("sent %d pictures (%lld KB on average) to %s\n", pictures, total / pictures / 1024, roomId.c_str());
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

QCoro::Task<QString> picturesRoom(MatrixRoomService& rooms)
{
    for (int i = 0; i < 3000; ++i) {
        for (const auto& room : MatrixService::instance().client().database().rooms()) {
            const auto name = MatrixService::instance().client().database().stateEvent(room.roomId, "m.room.name", "");
            const QString id = QString::fromStdString(room.roomId);
            if (name && name->content.value("name", std::string()) == kRoomName && rooms.getRoomById(id))
                co_return id;
        }
        co_await QCoro::sleepFor(10ms);
    }
    co_return QString();
}

// The pictures of the list's rows that are in view or prepared beyond it.
QList<QQuickItem*> pictures(QQuickItem* item)
{
    QList<QQuickItem*> found;
    if (item->objectName() == QLatin1String("matrixImagePicture"))
        found << item;
    for (QQuickItem* child : item->childItems())
        found << pictures(child);
    return found;
}

// Until no picture in the list is still fetching or decoding (at most 20 s).
QCoro::Task<void> picturesSettled(QQuickItem* list)
{
    for (int i = 0; i < 2000; ++i) {
        const QList<QQuickItem*> shown = pictures(list);
        if (std::none_of(shown.begin(), shown.end(), [](QQuickItem* p) { return p->property("status").toInt() == 1; }))
            co_return;
        co_await QCoro::sleepFor(10ms);
    }
}

QCoro::Task<int> measure()
{
    if (!co_await restored())
        co_return 1;
    MatrixRoomService& rooms = MatrixRoomService::instance(MatrixService::instance());
    const QString roomId = co_await picturesRoom(rooms);
    if (roomId.isEmpty()) {
        std::fprintf(stderr, "bench_room_images: the room \"%s\" is not known\n", kRoomName);
        co_return 1;
    }
    tessaly::bench::BenchView view;
    QQuickItem* screen = view.show("import Tessaly.Chat\nChatDetailScreen {}\n");
    if (!screen)
        co_return 1;
    screen->setProperty("roomId", roomId);
    co_await QCoro::sleepFor(2s);
    auto* chat = screen->property("controller").value<tessaly::features::chat::ChatDetailController*>();
    QQuickItem* list = tessaly::testing::findItem(screen, QStringLiteral("timelineList"));
    if (!chat || !list) {
        std::fprintf(stderr, "bench_room_images: no room screen list\n");
        co_return 1;
    }
    const long before = tessaly::plugins::residentMemoryKib();
    long peak = before;
    QSet<QString> drawn;
    // Steps of most of a screen towards the oldest end; stops once the list
    // stays at its oldest end with no history left to ask for.
    int stillAtOldest = 0;
    while (stillAtOldest < 3) {
        co_await picturesSettled(list);
        for (QQuickItem* picture : pictures(list))
            if (picture->property("status").toInt() == 2)
                drawn.insert(picture->property("eventId").toString());
        peak = std::max(peak, tessaly::plugins::residentMemoryKib());
        const bool atOldest = list->property("atYBeginning").toBool();
        if (atOldest && rooms.canRequestHistory(roomId))
            chat->scroll()->loadOlderMessages();
        stillAtOldest = atOldest && !rooms.canRequestHistory(roomId) && !chat->scroll()->isLoadingOlder() ? stillAtOldest + 1 : 0;
        const double step = list->height() * 0.8;
        // The oldest end lies a top margin above the content's origin.
        const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
        list->setProperty("contentY", std::max(top, list->property("contentY").toDouble() - step));
        co_await QCoro::sleepFor(16ms);
    }
    co_await QCoro::sleepFor(1s);
    const long after = tessaly::plugins::residentMemoryKib();
    std::printf("room-images pictures=%lld rss-before-kib=%ld rss-peak-kib=%ld rss-after-kib=%ld\n",
                static_cast<long long>(drawn.size()), before, peak, after);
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
    const QString mode = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int count = argc == 3 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    if (!((mode == QLatin1String("prepare") && count > 0) || (mode == QLatin1String("measure") && argc == 2))) {
        std::fprintf(stderr, "usage: bench_room_images prepare N | measure\n");
        return 2;
    }
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        auto run = mode == QLatin1String("prepare") ? prepare(count) : measure();
        std::move(run).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}
