#include "tests/support/qml_test_window.h"

#include "tests/support/next_signal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

namespace tessaly::testing {
namespace {
QmlTestWindow* active = nullptr;
}

QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

QmlTestWindow::QmlTestWindow(QSize size)
{
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    window_.resize(size);
    active = this;
    previous_ = qInstallMessageHandler(&QmlTestWindow::record);
    QObject::connect(&engine_, &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
        for (const auto& e : errors)
            warnings_ << e.toString();
    });
}

QmlTestWindow::~QmlTestWindow()
{
    const auto children = window_.contentItem()->childItems();
    for (QQuickItem* child : children)
        delete child;
    // Objects the scene handed to deleteLater go now, while what they hold
    // (the test's providers) is still alive, not in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qInstallMessageHandler(previous_);
    active = nullptr;
}

void QmlTestWindow::record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // The offscreen platform's font notice is not the view's fault, nor is Qt
    // Network's own notice when a reply that is being cancelled also fails,
    // nor Qt's animation timer stopping a driver that had already stopped,
    // which it says now and then as an offscreen window settles under load,
    // nor its media layer converting a film's frames without a GPU.
    const bool fontNotice = message.contains(QLatin1String("QFont::")) ||
                            message.contains(QLatin1String("fontconfig"), Qt::CaseInsensitive) ||
                            message.contains(QLatin1String("OpenType support missing for"));
    const bool replyNotice = message.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem"));
    const bool timerNotice = message.startsWith(QLatin1String("QUnifiedTimer::stopAnimationDriver: driver is not running"));
    const bool videoNotice = message.startsWith(QLatin1String("QRhi* initializeRHI(QRhi*) : No RHI backend"));
    if (active && type != QtDebugMsg && type != QtInfoMsg && !fontNotice && !replyNotice && !timerNotice && !videoNotice)
        active->warnings_ << message;
    if (active && active->previous_)
        active->previous_(type, context, message);
}

QQuickItem* QmlTestWindow::findItem(const QString& objectName, QQuickItem* root) const
{
    return testing::findItem(root ? root : window_.contentItem(), objectName);
}

bool QmlTestWindow::showAndWaitExposed()
{
    window_.show();
    window_.requestActivate();
    QElapsedTimer timer;
    timer.start();
    while (!(window_.isExposed() && window_.isActive()) && timer.elapsed() < kAwaitCeilingMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window_.isExposed() && window_.isActive();
}

bool QmlTestWindow::resizeAndWait(QSize size)
{
    window_.resize(size);
    return QTest::qWaitFor([&] { return window_.contentItem()->size() == QSizeF(size); }, kAwaitCeilingMs);
}

void QmlTestWindow::sendKey(int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&window_, &press);
    QCoreApplication::sendEvent(&window_, &release);
}

} // namespace tessaly::testing
