/*
 * Hosts one QML screen at a time in a shown window. The constructor publishes the app root before
 * show() builds a screen, and the destructor drops the screen before withdrawing that root.
 */
#include "tests/bench/bench_view.h"

#include <QQmlComponent>
#include <cstdio>

namespace tessaly::bench {

BenchView::BenchView(QSize size) : root_(providers_), view_(size)
{
    app::AppRoot::setInstance(&root_);
    // As the app's host does: the rows prepared beyond the viewport are made between frames.
    view_.engine().setIncubationController(view_.window().incubationController());
    view_.showAndWaitExposed();
}

BenchView::~BenchView()
{
    screen_.reset();
    app::AppRoot::setInstance(nullptr);
}

QQuickItem* BenchView::show(const QByteArray& qml)
{
    QQmlComponent component(&view_.engine());
    component.setData(qml, QUrl());
    // create() runs before reset() deletes the previous screen, so both exist briefly; after a
    // failure neither is left.
    screen_.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!screen_) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return nullptr;
    }
    screen_->setParentItem(view_.window().contentItem());
    screen_->setSize(view_.window().size());
    return screen_.get();
}

void BenchView::printWarnings() const
{
    for (const QString& warning : view_.warnings())
        std::fprintf(stderr, "%s\n", qPrintable(warning));
}

} // namespace tessaly::bench
