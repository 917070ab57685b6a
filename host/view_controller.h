#pragma once

#include "host/project_description.h"
#include "platform/plugins/app_embedding.h"

#include <QLibrary>
#include <QSize>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace tessaly::host {

// The engine, its view and the loaded app library. Created whole or not at all.
class ViewController {
public:
    // Null when the view or the engine cannot be created, or the app library
    // cannot be loaded or lacks its entry point; the reason goes to *error.
    static std::unique_ptr<ViewController> create(QSize size, const ProjectDescription& project,
                                                  QString* error);
    ~ViewController();

    QQmlEngine* engine() const { return engine_.get(); }
    QQuickWindow* view() const { return view_.get(); }

    // Starts the app library's entry point; it returns at once and the app
    // goes on in the event loop.
    void runApp(plugins::PluginRegistry* registry);

private:
    ViewController() = default;

    QLibrary library_;
    plugins::AppEntryPoint entry_ = nullptr;
    std::unique_ptr<QQuickWindow> view_;
    std::unique_ptr<QQmlEngine> engine_;
    plugins::AppEmbedding embedding_;
};

} // namespace tessaly::host
