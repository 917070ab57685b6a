#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <chrono>

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::security {

class E2EENotifier;

// What the encryption screens' controllers share: the view they belong to
// (its snack bars, and whether it is still shown), the clipboard and the
// encryption state holder of the app's providers.
class SecurityScreenController : public QObject {
    Q_OBJECT
    // The screen's root item; messages go to the nearest snack bar host above it.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    enum class Tone { plain, error, success, warning };

    explicit SecurityScreenController(QObject* parent = nullptr);
    SecurityScreenController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

Q_SIGNALS:
    void viewChanged();

protected:
    void showSnackBar(const QString& text, Tone tone = Tone::plain,
                      std::chrono::milliseconds duration = std::chrono::seconds(4)) const;
    static void copyToClipboard(const QString& text);
    platform::ProviderContainer& providers() const { return providers_; }
    E2EENotifier& e2ee() const;
    // Whether the account may already hold keys on the server; a failure counts as yes.
    QCoro::Task<bool> accountMayHaveExistingKeys() const;
    // Whether the signed-in user logged in through single sign-on; a failure counts as no.
    static QCoro::Task<bool> signedInWithSso();

private:
    platform::ProviderContainer& providers_;
    QPointer<QQuickItem> view_;
};

} // namespace tessaly::features::security
