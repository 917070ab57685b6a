// Stands in for data/app.so: prints what the host handed it as one JSON line,
// puts a view into the window and closes the window once it is shown.
#include "platform/plugins/app_embedding.h"
#include "platform/plugins/plugin_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

// The variant that lacks the entry point exports this under another name.
#ifndef TESSALY_FAKE_APP_ENTRY
#define TESSALY_FAKE_APP_ENTRY tessaly_app_main
#endif

namespace {

void report(const tessaly::plugins::AppEmbedding& embedding)
{
    const QJsonObject line{
        {QStringLiteral("plugins"), QJsonArray::fromStringList(embedding.plugins->keys())},
        {QStringLiteral("arguments"), QJsonArray::fromStringList(embedding.arguments)},
        {QStringLiteral("title"), embedding.view->title()},
    };
    std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

} // namespace

extern "C" Q_DECL_EXPORT void TESSALY_FAKE_APP_ENTRY(tessaly::plugins::AppEmbedding* embedding)
{
    report(*embedding);
    QQuickWindow* view = embedding->view;
    // Connected before the item goes in: the host may show the window at once.
    QObject::connect(view, &QWindow::visibleChanged, view, [view](bool visible) {
        if (visible)
            QTimer::singleShot(0, view, [view] { view->close(); });
    });
    auto* item = new QQuickItem;
    item->setParentItem(view->contentItem());
}
