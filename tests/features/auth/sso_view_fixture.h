#pragma once

#include "tests/features/auth/registration_view_fixture.h"

#include <QSignalSpy>

namespace tessaly::testing {

// The root view over a signed-out session core, for the SSO and QR screens.
class SsoViewFixture : public RegistrationViewFixture {
protected:
    // The navigator takes no input while a page slides in.
    void settleNavigator()
    {
        QObject* navigator = view_.find(QStringLiteral("rootNavigator"));
        if (navigator->property("busy").toBool())
            QSignalSpy(navigator, SIGNAL(busyChanged())).wait(tessaly::testing::kAwaitCeilingMs);
        view_.window().grabWindow();
    }
};

} // namespace tessaly::testing
