#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <functional>

namespace tessaly::features::settings {

// What the account screens' controllers share: the snack bar of the view
// they belong to and the platform's URL launcher.
class AccountScreenController : public QObject {
    Q_OBJECT
    // The screen's root item; messages go to the nearest snack bar host above it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    using QObject::QObject;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    // Tests replace the launcher; an empty one restores the platform's.
    static void setUrlOpenerForTesting(UrlOpener opener);
    // Hands the address to the system (or the test's launcher); whether it opened.
    static QCoro::Task<bool> openExternal(QUrl url);

Q_SIGNALS:
    void viewChanged();

protected:
    void showMessage(const QString& text) const;
    // Opens the address and shows the failure when the system did not.
    void openOrTell(const QUrl& url, const QString& failure);

private:
    QPointer<QQuickItem> view_;
};

} // namespace tessaly::features::settings
