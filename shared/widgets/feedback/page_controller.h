#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <chrono>

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::widgets {

// What a page's controller needs of its page: where its snack bars go, and
// the app's providers.
class PageController : public QObject {
    Q_OBJECT
    // The page's root item; messages go to the nearest snack bar host above it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    enum class Tone { plain, error, success, warning };

    explicit PageController(QObject* parent = nullptr);
    PageController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

Q_SIGNALS:
    void viewChanged();

protected:
    void showSnackBar(const QString& text, Tone tone = Tone::plain,
                      std::chrono::milliseconds duration = std::chrono::seconds(4)) const;
    platform::ProviderContainer& providers() const { return providers_; }

private:
    platform::ProviderContainer& providers_;
    QPointer<QQuickItem> view_;
};

} // namespace tessaly::widgets
