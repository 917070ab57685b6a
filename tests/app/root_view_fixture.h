#pragma once

#include "app/app_root.h"
#include "app/root_view_host.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/qml_test_window.h"

#include <gtest/gtest.h>

namespace tessaly::testing {

// A shown window with the app's root installed over a fresh provider
// container and preferences; any QML warning fails the test.
class RootViewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }

    void TearDown() override
    {
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    QmlTestWindow view_;
    app::RootViewHost host_{&view_.engine(), &view_.window()};
};

} // namespace tessaly::testing
