#pragma once

#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>

namespace tessaly::features::security {

class E2EENotifier;

// What the encryption screens' controllers share: the view they belong to
// (its snack bars, and whether it is still shown), the clipboard and the
// encryption state holder of the app's providers.
class SecurityScreenController : public widgets::PageController {
    Q_OBJECT

public:
    explicit SecurityScreenController(QObject* parent = nullptr);
    SecurityScreenController(platform::ProviderContainer& providers, QObject* parent = nullptr);

protected:
    static void copyToClipboard(const QString& text);
    E2EENotifier& e2ee() const;
    // Whether the account may already hold keys on the server; a failure counts as yes.
    QCoro::Task<bool> accountMayHaveExistingKeys() const;
    // Whether the signed-in user logged in through single sign-on; a failure counts as no.
    static QCoro::Task<bool> signedInWithSso();
};

} // namespace tessaly::features::security
