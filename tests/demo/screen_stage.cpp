// Shows one of the app's screens over the account's stored session, for the demonstrations'
// screens that the app's frame opens from nowhere yet:
//   screen_stage <QML>   e.g. screen_stage 'import Tessaly.Profile
//                        ActivityStatusScreen {}'
// The window ("Tessaly", 1280 x 900) stays until the program is ended; "stage shown" is printed
// once the screen is made. So that a script clicks what the screen draws wherever it lays it out,
// each line read on standard input asks where something is, in window coordinates:
//   name <objectName>    the first visible item of that object name ("name profile_post_*": of a
//                        name starting so; "name phoneEditor/valueField": the first of the second
//                        name inside the first of the first);
//   last <objectName>    the same, the last one;
//   text <text>          the visible item whose text is that text, the one drawn on top;
//   top <objectName>     scrolls that list or flickable to its very top (its header in view), then
//                        answers where it is;
// answered "at <x> <y> <width> <height>" or "at none". Items of popups and dialogs count.
#include "core/matrix/matrix_service.h"
#include "host/graphics_backend.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/inference_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

QCoro::Task<int> stage(const QByteArray& qml, std::unique_ptr<tessaly::bench::BenchView>& view)
{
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

bool named(const QQuickItem& item, const QString& wanted)
{
    const QString name = item.objectName();
    return wanted.endsWith(u'*') ? name.startsWith(wanted.chopped(1)) : name == wanted;
}

// Visible and not of zero size: something the user can press. Items under an invisible one are not.
bool pressable(const QQuickItem& item)
{
    return item.width() > 0 && item.height() > 0;
}

// The visible items of that name below the item, in the order of the tree.
void allNamed(QQuickItem* item, const QString& wanted, QList<QQuickItem*>& found)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (named(*item, wanted) && pressable(*item))
        found << item;
    for (QQuickItem* child : item->childItems())
        allNamed(child, wanted, found);
}

// The visible item showing that text; later children lie above earlier ones: a dialog's before the page's.
QQuickItem* withText(QQuickItem* item, const QString& wanted)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return nullptr;
    const QList<QQuickItem*> children = item->childItems();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (QQuickItem* found = withText(*child, wanted))
            return found;
    }
    return item->property("text").toString() == wanted && pressable(*item) ? item : nullptr;
}

QQuickItem* find(QQuickItem* root, const QString& kind, const QString& wanted)
{
    if (kind == QLatin1String("text"))
        return withText(root, wanted);
    QQuickItem* scope = root;
    const QStringList path = wanted.split(u'/');
    for (qsizetype i = 0; scope && i < path.size(); ++i) {
        QList<QQuickItem*> found;
        allNamed(scope, path.at(i), found);
        const bool lastStep = i == path.size() - 1;
        scope = found.isEmpty() ? nullptr : lastStep && kind == QLatin1String("last") ? found.last() : found.first();
    }
    return scope;
}

void answer(QQuickWindow& window, const QByteArray& line)
{
    const QString request = QString::fromUtf8(line).trimmed();
    const qsizetype space = request.indexOf(u' ');
    const QString kind = request.left(space);
    const bool top = kind == QLatin1String("top");
    QQuickItem* found = space > 0 ? find(window.contentItem(), top ? QStringLiteral("name") : kind, request.mid(space + 1))
                                  : nullptr;
    if (found && top)
        found->setProperty("contentY", found->property("originY"));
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
    // The system's file dialog is a widget.
    QApplication app(argc, argv);
    const tessaly::bench::BenchSession benchSession;
    // The system's file dialog, for the pictures the screens pick.
    tessaly::plugins::PluginRegistry hostPlugins;
    hostPlugins.registerPlugin(tessaly::plugins::createDesktopFileSelector());
    hostPlugins.registerPlugin(tessaly::plugins::createDesktopInference(QStringLiteral(TESSALY_INFERENCE_MODULE_PATH)));
    tessaly::plugins::PluginRegistry::install(&hostPlugins);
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
    QApplication::exec();
    if (view)
        view->printWarnings();
    tessaly::plugins::PluginRegistry::install(nullptr);
    return status;
}
