// The company benchmark's program, run by scripts/bench-company on the account
// bench_sign_in signed in (the devserver's --bench-company seed):
//   bench_company measure  restores the session, shows the home screen, clicks
//                          the room "Company" and the header's room info
//                          button, then clicks "Xem thêm" in the member section
//                          step by step, each step timed from the click to the
//                          frame that draws the new rows, with the longest gap
//                          between frames meanwhile and the resident memory
//                          after it; with all rows shown, has a colleague whose
//                          line is in sight rename themselves on the server and
//                          times it to the frame after the line got the name,
//                          with the longest frame gap over the following
//                          seconds; types a member's name
//                          into the member search and times the last key to the frame that
//                          shows the match; clicks the encrypted room "Nhóm mã
//                          hóa", types a message and presses Return, and times
//                          it to the sync that brings the sent event back, with
//                          the longest frame gap meanwhile; then opens Company
//                          again and reads the processor time of a quiet minute.
// The window is asked for a frame every 16 ms until the quiet minute, so that
// a gap between frames is a frozen window, not a quiet one. Steps stop at STEP_LIMIT_S
// seconds (default 300) in all or at a step over 60 s; what was reached is printed:
//   "company-step shown=… ms=… longest-gap-ms=… rss-kib=…" for each step,
//   "company-rename ms=… longest-gap-ms=…", "company-search ms=… found=…", "company-send ms=… longest-gap-ms=…",
//   "company-idle cpu-percent=… seconds=…".
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "host/graphics_backend.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "platform/plugins/process_memory.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"
#include "tests/support/qml_test_window.h"

#include <QAbstractItemModel>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

using namespace std::chrono_literals;
using tessaly::core::MatrixRoomService;
using tessaly::core::MatrixService;

constexpr auto kStepCeiling = 60s;
// The seed's first colleague, whose name is typed into the search.
const QString kSearchedName = QStringLiteral("Nguyễn Văn An");

// Frames of the window, and the longest gap between two since the last reset.
class FrameGaps {
public:
    explicit FrameGaps(QQuickWindow& window) : window_(window)
    {
        clock_.start();
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { noteFrame(); }, Qt::DirectConnection);
        // Asked from the GUI thread: when it is frozen, no frame is asked for.
        ticker_.setInterval(16);
        QObject::connect(&ticker_, &QTimer::timeout, &window, [this] { window_.update(); });
        ticker_.start();
    }
    void reset()
    {
        longestNs_ = 0;
        lastNs_ = clock_.nsecsElapsed();
    }
    // A quiet window asks for no frames.
    void stop() { ticker_.stop(); }
    qint64 frames() const { return frames_.load(); }
    double longestGapMs() const { return static_cast<double>(longestNs_.load()) / 1e6; }

private:
    void noteFrame()
    {
        const qint64 now = clock_.nsecsElapsed();
        const qint64 gap = now - lastNs_.exchange(now);
        qint64 longest = longestNs_.load();
        while (gap > longest && !longestNs_.compare_exchange_weak(longest, gap)) {
        }
        ++frames_;
    }

    QQuickWindow& window_;
    QElapsedTimer clock_;
    QTimer ticker_;
    std::atomic<qint64> lastNs_{0};
    std::atomic<qint64> longestNs_{0};
    std::atomic<qint64> frames_{0};
};

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

QString roomNamed(tessaly::platform::matrix::MatrixClient& client, const QString& name)
{
    for (const auto& room : client.rooms())
        if (QString::fromStdString(room.name()) == name)
            return QString::fromStdString(room.id());
    return {};
}

// The item when it is there and shown.
QQuickItem* shownNow(QQuickItem* root, const QString& name)
{
    QQuickItem* item = tessaly::testing::findItem(root, name);
    return item && item->isVisible() && item->width() > 0 ? item : nullptr;
}

// The named item in one of the list's lines in use: the lines it keeps in its
// pool for reuse stay visible and keep their old names and places.
QQuickItem* inListLine(QQuickItem* list, const QString& name)
{
    const int count = list->property("count").toInt();
    for (int index = 0; index < count; ++index) {
        QQuickItem* line = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, index));
        if (QQuickItem* item = line ? shownNow(line, name) : nullptr)
            return item;
    }
    return nullptr;
}

// Until the item is there and shown; null when the ceiling passes first.
QCoro::Task<QQuickItem*> shownItem(QQuickItem* root, QString name, std::chrono::milliseconds ceiling = 30s)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ceiling.count()) {
        if (QQuickItem* item = shownNow(root, name))
            co_return item;
        co_await QCoro::sleepFor(20ms);
    }
    std::fprintf(stderr, "bench_company: no %s within %lld s\n", qPrintable(name),
                 static_cast<long long>(ceiling.count() / 1000));
    co_return nullptr;
}

// The nearest Flickable around the item scrolls it into view, as a wheel would.
void scrollIntoView(QQuickItem* item)
{
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (!parent->inherits("QQuickFlickable"))
            continue;
        auto* content = parent->property("contentItem").value<QQuickItem*>();
        const QPointF at = item->mapToItem(content, QPointF(0, 0));
        const double wanted = at.y() - parent->height() / 2;
        // A list's content may begin above 0.
        const double origin = parent->property("originY").toDouble();
        const double most = origin + std::max(0.0, parent->property("contentHeight").toDouble() - parent->height());
        parent->setProperty("contentY", std::clamp(wanted, origin, most));
        return;
    }
}

void click(QQuickWindow& window, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Keys as a keyboard types them, one character each, into the focused item.
void typeText(QQuickWindow& window, const QString& text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&window, &release);
    }
}

// Until the next frame after the condition held; false when the ceiling passes first.
QCoro::Task<bool> frameAfter(FrameGaps& frames, std::function<bool()> condition, std::chrono::milliseconds ceiling)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > ceiling.count())
            co_return false;
        co_await QCoro::sleepFor(2ms);
    }
    const qint64 seen = frames.frames();
    while (frames.frames() == seen && waited.elapsed() <= ceiling.count())
        co_await QCoro::sleepFor(1ms);
    co_return frames.frames() != seen;
}

// The member lines are the tab's list's delegates, made only in sight: the
// "more" line is found at the list's end, where a user scrolls to reach it.
QCoro::Task<bool> stepThroughMembers(tessaly::bench::BenchView& view, FrameGaps& frames, QQuickItem* section,
                                     QQuickItem* list)
{
    const double limitMs = qEnvironmentVariableIsSet("STEP_LIMIT_S") ? qEnvironmentVariableIntValue("STEP_LIMIT_S") * 1000.0
                                                                      : 300'000.0;
    const long startKib = tessaly::plugins::residentMemoryKib();
    std::printf("company-members rss-kib=%ld\n", startKib);
    QElapsedTimer total;
    total.start();
    int shown = 20;
    while (total.elapsed() < limitMs) {
        // The scroll's own lines are drawn before the step's clock starts.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        co_await frameAfter(frames, [] { return true; }, kStepCeiling);
        co_await QCoro::sleepFor(50ms);
        QQuickItem* more = inListLine(list, QStringLiteral("membersShowMore"));
        if (!more)
            break;
        QObject* members = section->property("members").value<QObject*>();
        const int hidden = members ? members->property("hiddenJoinedCount").toInt() : -1;
        const QPointF at = more->mapToScene(QPointF(more->width() / 2, more->height() / 2));
        frames.reset();
        QElapsedTimer step;
        step.start();
        click(view.window(), more);
        const bool drawn = co_await frameAfter(
            frames,
            [&] {
                QObject* now = section->property("members").value<QObject*>();
                return now && now->property("hiddenJoinedCount").toInt() != hidden;
            },
            kStepCeiling);
        const double ms = static_cast<double>(step.nsecsElapsed()) / 1e6;
        if (!drawn) {
            std::printf("company-step shown=%d ms=timeout longest-gap-ms=%.0f\n", shown, frames.longestGapMs());
            QObject* now = section->property("members").value<QObject*>();
            std::fprintf(stderr, "bench_company: \"Xem thêm\" clicked at %.0f,%.0f left %d hidden, now %d; shown %d\n",
                         at.x(), at.y(), hidden, now ? now->property("hiddenJoinedCount").toInt() : -1,
                         inListLine(list, QStringLiteral("membersShowMore")) ? 1 : 0);
            break;
        }
        std::printf("company-step shown=%d ms=%.1f longest-gap-ms=%.1f rss-kib=%ld\n", shown, ms, frames.longestGapMs(),
                    tessaly::plugins::residentMemoryKib());
        std::fflush(stdout);
        shown += 20;
    }
    std::printf("company-members-end shown=%d seconds=%.1f rss-grown-kib=%ld\n", shown,
                static_cast<double>(total.elapsed()) / 1000.0, tessaly::plugins::residentMemoryKib() - startKib);
    co_return true;
}

// The name drawn on the member's line, looked for at the model's row first:
// reading all 2,000 rows at every check would load the thread being measured.
QString drawnName(QQuickItem* list, int row, const QString& userId)
{
    const QString tileName = QStringLiteral("memberTile_") + userId;
    QQuickItem* line = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, row));
    QQuickItem* tile = line ? shownNow(line, tileName) : nullptr;
    if (!tile)
        tile = inListLine(list, tileName);
    QQuickItem* name = tile ? shownNow(tile, QStringLiteral("memberName")) : nullptr;
    return name ? name->property("text").toString() : QString();
}

// The last colleague whose line is in sight: its model row and user id; no id
// when none is.
std::pair<int, QString> colleagueInSight(QAbstractItemModel& rows, QQuickItem* list)
{
    const int role = rows.roleNames().key("member");
    for (int row = rows.rowCount() - 1; row >= 0; --row) {
        const QString userId = rows.data(rows.index(row, 0), role).toMap().value(QStringLiteral("userId")).toString();
        if (userId.startsWith(QStringLiteral("@nhanvien-")) && inListLine(list, QStringLiteral("memberTile_") + userId))
            return {row, userId};
    }
    return {-1, {}};
}

// A colleague renames themselves as another client would: the sync brings
// the new member event, and the snapshot's reloads follow it.
QCoro::Task<void> renameColleague(FrameGaps& frames, QQuickItem* section, QQuickItem* list)
{
    QObject* members = section->property("members").value<QObject*>();
    auto* rows = members ? members->property("rows").value<QAbstractItemModel*>() : nullptr;
    const std::pair<int, QString> inSight = rows ? colleagueInSight(*rows, list) : std::pair<int, QString>(-1, {});
    const int row = inSight.first;
    const QString userId = inSight.second;
    if (userId.isEmpty()) {
        std::printf("company-rename ms=none longest-gap-ms=none\n");
        co_return;
    }
    const QString renamed = drawnName(list, row, userId) + QStringLiteral(" (đổi tên)");
    auto http = tessaly::platform::http::makeOwnHttpClient();
    tessaly::platform::matrix::MatrixApi api(*http, MatrixService::instance().client().homeserver());
    QElapsedTimer since;
    double ms = -1;
    try {
        const auto colleague =
            co_await api.loginWithPassword(userId.mid(1, userId.indexOf(u':') - 1).toStdString(), "demo-password");
        api.setAccessToken(colleague.accessToken);
        frames.reset();
        since.start();
        co_await api.setDisplayName(userId.toStdString(), renamed.toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_company: the rename failed: %s\n", error.what());
        std::printf("company-rename ms=none longest-gap-ms=none\n");
        co_return;
    }
    if (co_await frameAfter(frames, [&] { return drawnName(list, row, userId) == renamed; }, kStepCeiling))
        ms = static_cast<double>(since.nsecsElapsed()) / 1e6;
    // What the change sets off over the next seconds counts too.
    co_await QCoro::sleepFor(5s);
    if (ms < 0)
        std::printf("company-rename ms=timeout longest-gap-ms=%.1f\n", frames.longestGapMs());
    else
        std::printf("company-rename ms=%.1f longest-gap-ms=%.1f\n", ms, frames.longestGapMs());
    std::fflush(stdout);
}

QCoro::Task<void> searchMember(tessaly::bench::BenchView& view, FrameGaps& frames, QQuickItem* section,
                               QQuickItem* list, QString wantedUserId, QString otherUserId)
{
    QQuickItem* field = tessaly::testing::findItem(section, QStringLiteral("memberSearch"));
    if (!field) {
        std::printf("company-search ms=none found=0\n");
        co_return;
    }
    // The list places its header only once it is back at its beginning.
    QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    co_await frameAfter(frames, [] { return true; }, kStepCeiling);
    scrollIntoView(field);
    co_await QCoro::sleepFor(100ms);
    click(view.window(), field);
    // A field that lost the focus while the list changed is given it back at
    // the text's end, as a user clicks into it again; counted in the output.
    int refocused = 0;
    const auto typeKey = [&](const QString& key) {
        if (!field->hasActiveFocus()) {
            ++refocused;
            field->forceActiveFocus();
            field->setProperty("cursorPosition", field->property("text").toString().size());
        }
        typeText(view.window(), key);
    };
    const QString name = kSearchedName;
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        typeKey(name.mid(i, 1));
        co_await QCoro::sleepFor(120ms);
    }
    QElapsedTimer last;
    last.start();
    typeKey(name.right(1));
    const bool found = co_await frameAfter(
        frames,
        [&] {
            return inListLine(list, QStringLiteral("memberTile_") + wantedUserId)
                   && !inListLine(list, QStringLiteral("memberTile_") + otherUserId);
        },
        kStepCeiling);
    std::printf("company-search ms=%.1f found=%d focus-lost-while-typing=%d\n",
                static_cast<double>(last.nsecsElapsed()) / 1e6, found ? 1 : 0, refocused);
    if (!found) {
        QObject* members = section->property("members").value<QObject*>();
        std::fprintf(stderr, "bench_company: search field \"%s\" focused=%d, the list's query \"%s\"\n",
                     qPrintable(field->property("text").toString()), field->hasActiveFocus() ? 1 : 0,
                     members ? qPrintable(members->property("searchQuery").toString()) : "");
    }
    std::fflush(stdout);
}

std::string newestOwnEventId(tessaly::platform::matrix::MatrixClient& client, const QString& roomId)
{
    const auto room = client.getRoomById(roomId.toStdString());
    if (!room)
        return {};
    for (const auto& event : room->latestEvents(5))
        if (event.sender == client.userId().value_or(std::string()) && event.type == "m.room.encrypted")
            return event.eventId;
    return {};
}

QCoro::Task<void> sendEncrypted(tessaly::bench::BenchView& view, FrameGaps& frames, QQuickItem* screen,
                                QString roomId)
{
    auto& client = MatrixService::instance().client();
    QQuickItem* row = co_await shownItem(screen, QStringLiteral("roomRow:") + roomId);
    if (!row) {
        std::printf("company-send ms=none longest-gap-ms=none\n");
        co_return;
    }
    click(view.window(), row);
    QQuickItem* field = co_await shownItem(screen, QStringLiteral("chatComposerField"));
    if (!field) {
        std::printf("company-send ms=none longest-gap-ms=none\n");
        co_return;
    }
    // The room's timeline and keys settle as a user reads before writing.
    co_await QCoro::sleepFor(3s);
    click(view.window(), field);
    typeText(view.window(), QStringLiteral("Chào cả nhóm"));
    co_await QCoro::sleepFor(200ms);
    const std::string before = newestOwnEventId(client, roomId);
    frames.reset();
    QElapsedTimer sent;
    sent.start();
    // Looked for at each sync, not at each frame: the look-up reads the store.
    bool back = false;
    const QMetaObject::Connection watching =
        QObject::connect(&client, &tessaly::platform::matrix::MatrixClient::synced, [&] {
            const std::string newest = newestOwnEventId(client, roomId);
            back = back || (newest != before && !newest.empty());
        });
    QTest::keyClick(&view.window(), Qt::Key_Return);
    const bool arrived = co_await frameAfter(frames, [&] { return back; }, kStepCeiling);
    QObject::disconnect(watching);
    if (arrived)
        std::printf("company-send ms=%.1f longest-gap-ms=%.1f\n", static_cast<double>(sent.nsecsElapsed()) / 1e6,
                    frames.longestGapMs());
    else
        std::printf("company-send ms=timeout longest-gap-ms=%.1f\n", frames.longestGapMs());
    std::fflush(stdout);
}

QCoro::Task<int> measure()
{
    if (!co_await tessaly::bench::restoreStoredSession("bench_company"))
        co_return 1;
    auto& client = MatrixService::instance().client();
    const QString company = roomNamed(client, QStringLiteral("Company"));
    const QString encrypted = roomNamed(client, QStringLiteral("Nhóm mã hóa"));
    if (company.isEmpty() || encrypted.isEmpty()) {
        std::fprintf(stderr, "bench_company: the rooms of the --bench-company seed are not stored\n");
        co_return 1;
    }
    const std::string server = client.userId().value_or(std::string()).substr(client.userId()->find(':'));
    const QString firstColleague = QStringLiteral("@nhanvien-0001") + QString::fromStdString(server);
    const QString secondColleague = QStringLiteral("@nhanvien-0002") + QString::fromStdString(server);

    tessaly::bench::BenchView view(QSize(1600, 1000));
    QQuickItem* screen = view.show("import Tessaly.Home\nHomeScreen {}\n");
    if (!screen)
        co_return 1;
    FrameGaps frames(view.window());
    QQuickItem* row = co_await shownItem(screen, QStringLiteral("roomRow:") + company, 60s);
    if (!row)
        co_return 1;
    click(view.window(), row);
    QQuickItem* info = co_await shownItem(screen, QStringLiteral("headerRoomInfo"));
    if (!info)
        co_return 1;
    click(view.window(), info);
    QQuickItem* list = co_await shownItem(screen, QStringLiteral("roomInfoScroll"));
    QQuickItem* section = co_await shownItem(screen, QStringLiteral("roomInfoMembers"));
    if (!list || !section)
        co_return 1;
    // The full member list loads first.
    QElapsedTimer loading;
    loading.start();
    while (loading.elapsed() < 60'000) {
        QObject* members = section->property("members").value<QObject*>();
        if (members && members->property("snapshotComplete").toBool()
            && members->property("hiddenJoinedCount").toInt() > 0)
            break;
        co_await QCoro::sleepFor(50ms);
    }
    co_await QCoro::sleepFor(2s);

    co_await stepThroughMembers(view, frames, section, list);
    co_await renameColleague(frames, section, list);
    co_await searchMember(view, frames, section, list, firstColleague, secondColleague);
    co_await sendEncrypted(view, frames, screen, encrypted);

    if (QQuickItem* back = co_await shownItem(screen, QStringLiteral("roomRow:") + company))
        click(view.window(), back);
    co_await QCoro::sleepFor(5s);
    frames.stop();
    const int idleSeconds = qEnvironmentVariableIsSet("IDLE_S") ? qEnvironmentVariableIntValue("IDLE_S") : 60;
    const double cpuBefore = processorSeconds();
    QElapsedTimer idle;
    idle.start();
    co_await QCoro::sleepFor(std::chrono::seconds(idleSeconds));
    std::printf("company-idle cpu-percent=%.1f seconds=%d\n",
                100.0 * (processorSeconds() - cpuBefore) / (static_cast<double>(idle.elapsed()) / 1000.0), idleSeconds);
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tessaly::bench::runBenchModes(argc, argv, "bench_company", tessaly::host::chooseGraphicsBackend,
                                         {{"measure", measure}});
}
