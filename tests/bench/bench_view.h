#pragma once

#include "app/app_root.h"
#include "platform/state/provider_container.h"
#include "tests/support/qml_test_window.h"

#include <QQuickItem>
#include <memory>

namespace tessaly::bench {

// The benchmarks' stage: a shown window with the app's root and one of the
// app's screens filling it, as the app's host would show them.
class BenchView {
public:
    explicit BenchView(QSize size = {1280, 900});
    ~BenchView();
    BenchView(const BenchView&) = delete;
    BenchView& operator=(const BenchView&) = delete;

    // Creates the screen from QML such as "import Tessaly.Chat\nChatDetailScreen {}";
    // null, with the error on standard error, when it cannot be made.
    QQuickItem* show(const QByteArray& qml);
    // Closes the screen shown.
    void clear() { screen_.reset(); }
    // What the screens read; overrides go in before the screen is made.
    platform::ProviderContainer& providers() { return providers_; }
    QQuickWindow& window() { return view_.window(); }
    // Prints the warnings Qt and QML gave meanwhile on standard error.
    void printWarnings() const;

private:
    platform::ProviderContainer providers_;
    app::AppRoot root_;
    testing::QmlTestWindow view_;
    std::unique_ptr<QQuickItem> screen_;
};

} // namespace tessaly::bench
