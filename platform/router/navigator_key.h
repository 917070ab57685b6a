#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace tessaly::platform::router {

// A process-wide handle on one navigator: code without a view of its own
// reaches the navigator through it once the view has attached it.
class NavigatorKey {
  public:
    explicit NavigatorKey(QString debugLabel) : debugLabel_(std::move(debugLabel)) {}
    NavigatorKey(const NavigatorKey&) = delete;
    NavigatorKey& operator=(const NavigatorKey&) = delete;

    const QString& debugLabel() const { return debugLabel_; }
    // The attached navigator, or null while none is shown.
    QObject* currentState() const { return navigator_; }
    void attach(QObject* navigator) { navigator_ = navigator; }

  private:
    QString debugLabel_;
    QPointer<QObject> navigator_;
};

} // namespace tessaly::platform::router
