#pragma once

#include "host/project_description.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <memory>

class QQuickWindow;

namespace tessaly::plugins {
class PluginRegistry;
}

namespace tessaly::host {

class ViewController;

// The main window: the engine's view, shown once the app has put its first
// view in it (a window that is not shown draws no frame, so "first frame"
// here is the first frame that has app content to draw).
class HostWindow : public QObject {
    Q_OBJECT
public:
    explicit HostWindow(ProjectDescription project);
    ~HostWindow() override;

    // Origin and size in logical pixels; Qt scales them by the monitor's DPI.
    // False when the engine, its view or the app library cannot be created.
    bool create(const QString& title, QPoint origin, QSize size);
    // Closing the window releases the engine and ends the event loop.
    void setQuitOnClose(bool quit) { quitOnClose_ = quit; }
    QQuickWindow* window() const;
    QString lastError() const { return lastError_; }

private:
    // Plug-ins, first-content watch and the app, once the window is set up.
    void onCreate();
    void watchFirstContent();
    void show();
    void onClosed();

    ProjectDescription project_;
    std::unique_ptr<plugins::PluginRegistry> registry_;
    std::unique_ptr<ViewController> controller_;
    bool quitOnClose_ = false;
    bool shownOnce_ = false;
    QString lastError_;
};

} // namespace tessaly::host
