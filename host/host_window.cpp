/*
 * Builds the main window and its view, and keeps the window hidden until the app has put something
 * in it. create() makes the view, sets it up and then runs the app; the first child of the content
 * item triggers show(), and hiding the window after that counts as closing it. shownOnce_
 * separates these two phases.
 */
#include "host/host_window.h"

#include "host/register_plugins.h"
#include "host/view_controller.h"
#include "platform/plugins/plugin_registry.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#ifdef _WIN32
#include "host/win/title_bar.h"

#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#endif

namespace tessaly::host {

#ifdef _WIN32
namespace {

// Keeps the title bar in its fixed colours when Windows changes its accent.
class TitleBarColorFilter final : public QAbstractNativeEventFilter {
public:
    explicit TitleBarColorFilter(HWND window) : window_(window) {}
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        // The filter is installed for the whole application and sees messages of other windows
        // too, so the handle is compared first.
        if (msg->hwnd == window_ && win::IsColorizationChange(msg->message))
            win::ApplyTitleBarColors(window_);
        // False passes the message on; true would keep it from Qt.
        return false;
    }

private:
    HWND window_;
};

void dressNativeWindow(QQuickWindow* view)
{
    // winId() creates the native window if there is none yet, so the colours can be set before it
    // is shown.
    const HWND hwnd = reinterpret_cast<HWND>(view->winId());
    if (HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)))
        view->setIcon(QIcon(QPixmap::fromImage(QImage::fromHICON(icon))));
    win::ApplyTitleBarColors(hwnd);
    // Static, since the application keeps only the pointer and goes on calling the filter after
    // this function returns.
    static TitleBarColorFilter filter(hwnd);
    qApp->installNativeEventFilter(&filter);
}

} // namespace
#endif

HostWindow::HostWindow(ProjectDescription project)
    : project_(std::move(project)), registry_(std::make_unique<plugins::PluginRegistry>())
{
}

HostWindow::~HostWindow()
{
    // Engine and view go before the plug-ins the app may still hold.
    controller_.reset();
}

QQuickWindow* HostWindow::window() const
{
    return controller_ ? controller_->view() : nullptr;
}

bool HostWindow::create(const QString& title, QPoint origin, QSize size)
{
    controller_ = ViewController::create(size, project_, &lastError_);
    if (!controller_)
        return false;
    QQuickWindow* view = controller_->view();
    view->setTitle(title);
    view->setPosition(origin);
#ifdef _WIN32
    dressNativeWindow(view);
#endif
    connect(view, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible && shownOnce_)
            onClosed();
    });
    onCreate();
    return true;
}

void HostWindow::onCreate()
{
    // The order matters: the plug-ins are registered and the content is watched before runApp(),
    // or the first child could be added unseen and the window stay hidden.
    registerPlugins(*registry_);
    watchFirstContent();
    controller_->runApp(registry_.get());
}

void HostWindow::watchFirstContent()
{
    QQuickItem* content = controller_->view()->contentItem();
    auto check = [this, content] {
        if (!shownOnce_ && !content->childItems().isEmpty())
            show();
    };
    connect(content, &QQuickItem::childrenChanged, this, check);
}

void HostWindow::show()
{
    // Set before show(), so that further childrenChanged signals do not show the window again.
    shownOnce_ = true;
    controller_->view()->show();
}

void HostWindow::onClosed()
{
    if (!quitOnClose_)
        return;
    // Leave the close handling first; the engine is released after the loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

} // namespace tessaly::host
