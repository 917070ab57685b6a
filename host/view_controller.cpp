#include "host/view_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessaly::host {

std::unique_ptr<ViewController> ViewController::create(QSize size, const ProjectDescription& project,
                                                       QString* error)
{
    if (!QFileInfo::exists(project.appLibraryPath)) {
        *error = QStringLiteral("%1 is missing").arg(project.appLibraryPath);
        return nullptr;
    }
    std::unique_ptr<ViewController> controller(new ViewController);
    controller->library_.setFileName(project.appLibraryPath);
    if (!controller->library_.load()) {
        *error = controller->library_.errorString();
        return nullptr;
    }
    controller->entry_ = reinterpret_cast<plugins::AppEntryPoint>(
        controller->library_.resolve(plugins::kAppEntryPointName));
    if (!controller->entry_) {
        *error = QStringLiteral("%1 has no entry point %2")
                     .arg(project.appLibraryPath, QString::fromLatin1(plugins::kAppEntryPointName));
        return nullptr;
    }

    controller->view_ = std::make_unique<QQuickWindow>();
    controller->engine_ = std::make_unique<QQmlEngine>();
    if (!controller->view_->contentItem()) {
        *error = QStringLiteral("the view has no content item");
        return nullptr;
    }
    controller->view_->resize(size);
    controller->engine_->setIncubationController(controller->view_->incubationController());
    // The feature modules the app loads on first use are QML plug-ins there.
    controller->engine_->addImportPath(QDir(project.dataFolder).filePath(QStringLiteral("qml")));
    controller->embedding_ = {
        .engine = controller->engine_.get(),
        .view = controller->view_.get(),
        .plugins = nullptr,
        .arguments = project.arguments,
    };
    return controller;
}

ViewController::~ViewController()
{
    // The app's items live in the view and were created by the engine: drop
    // them first, then the engine, then the window.
    if (view_) {
        const auto children = view_->contentItem()->childItems();
        for (QQuickItem* child : children)
            delete child;
    }
    engine_.reset();
    view_.reset();
    // The library stays mapped: Qt's own tear-down may still call into
    // types it registered.
}

void ViewController::runApp(plugins::PluginRegistry* registry)
{
    embedding_.plugins = registry;
    entry_(&embedding_);
}

} // namespace tessaly::host
