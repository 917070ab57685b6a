// Shows one of the app's screens over the account's stored session, for the demonstrations'
// screens that the app's frame opens from nowhere yet:
//   screen_stage <QML>   e.g. screen_stage 'import Tessaly.Profile
//                        ActivityStatusScreen {}'
// The window ("Tessaly", 1280 x 900) stays until the program is ended; "stage shown" is printed
// once the screen is made. So that a script clicks what the screen draws wherever it lays it out,
// each line read on standard input asks where something is, in window coordinates:
//   name <objectName>    the first visible item of that object name ("name profile_post_*": of a
//                        name starting so);
//   text <text>          the first visible item whose text is that text;
// answered "at <x> <y> <width> <height>" or "at none". Items of popups and dialogs count.
#include "core/matrix/matrix_service.h"
#include "host/graphics_backend.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

QCoro::Task<int> stage(const QByteArray& qml, std::unique_ptr<tessaly::bench::BenchView>& view)
{
    // Awaited apart from the test: GCC 12 miscompiles co_await inside a condition.
    const bool restored = co_await tessaly::bench::restoreStoredSession("screen_stage");
    if (!restored)
        co_return 1;
    view = std::make_unique<tessaly::bench::BenchView>();
    if (!view->show(qml))
        co_return 1;
    // The demonstrations find the window by its name.
    view->window().setTitle(QStringLiteral("Tessaly"));
    std::printf("stage shown\n");
    std::fflush(stdout);
    co_return 0;
}

bool matches(const QQuickItem& item, const QString& kind, const QString& wanted)
{
    if (kind == QLatin1String("text"))
        return item.property("text").toString() == wanted;
    const QString name = item.objectName();
    return wanted.endsWith(u'*') ? name.startsWith(wanted.chopped(1)) : name == wanted;
}

// Visible all the way up and not of zero size: something the user can press.
QQuickItem* shown(QQuickItem* item, const QString& kind, const QString& wanted)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    // Later children lie above earlier ones: a dialog's text before the page's.
    const QList<QQuickItem*> children = item->childItems();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (QQuickItem* found = shown(*child, kind, wanted))
            return found;
    }
    return matches(*item, kind, wanted) && item->width() > 0 && item->height() > 0 ? item : nullptr;
}

void answer(QQuickWindow& window, const QByteArray& line)
{
    const QString request = QString::fromUtf8(line).trimmed();
    const qsizetype space = request.indexOf(u' ');
    QQuickItem* found = space > 0 ? shown(window.contentItem(), request.left(space), request.mid(space + 1)) : nullptr;
    if (!found) {
        std::printf("at none\n");
    } else {
        const QPointF corner = found->mapToScene({0, 0});
        std::printf("at %d %d %d %d\n", qRound(corner.x()), qRound(corner.y()), qRound(found->width()),
                    qRound(found->height()));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_stage <QML>\n");
        return 2;
    }
    tessaly::host::chooseGraphicsBackend();
    QGuiApplication app(argc, argv);
    const tessaly::bench::BenchSession benchSession;
    std::unique_ptr<tessaly::bench::BenchView> view;
    int status = 0;
    const QByteArray qml(argv[1]);
    QTimer::singleShot(0, &app, [&] {
        // Named, not a temporary: this compiler's coroutines destroy temporaries of the call twice.
        auto run = stage(qml, view);
        std::move(run).then([&](int result) {
            status = result;
            if (result != 0)
                QCoreApplication::quit();
        });
    });
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[512];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, read);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (view)
                answer(view->window(), line);
            else
                std::printf("at none\n");
        }
        std::fflush(stdout);
    });
    QGuiApplication::exec();
    if (view)
        view->printWarnings();
    return status;
}
