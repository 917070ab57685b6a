#pragma once

#include "tests/platform/matrix/devserver_process.h"

#include <QStringList>
#include <QUrl>

#include <optional>
#include <string>

namespace tessaly::testing {

// The homeserver a client test talks to: the devserver, started for the test,
// or the server named by TESSALY_TEST_HOMESERVER_URL (with open registration),
// so that the same suites can be run by hand against a real one.
class TestHomeserver {
public:
    // Flags only the devserver has; a test that needs any cannot run elsewhere.
    explicit TestHomeserver(const QStringList& devserverFlags = {});

    // Empty when there is no server for the test; error() says why.
    const QUrl& url() const { return url_; }
    const QString& error() const { return error_; }
    // Whether the suite runs against another homeserver than ours.
    bool external() const { return !devserver_.has_value(); }
    // Set when the test needs devserver flags and the server is another one.
    const std::optional<std::string>& skipReason() const { return skipReason_; }

private:
    std::optional<DevserverProcess> devserver_;
    QUrl url_;
    QString error_;
    std::optional<std::string> skipReason_;
};

// A localpart of its own for every call: a tag of this run, so that runs against the
// same server never meet, and a counter, so that the tests of one run do not either.
std::string uniqueLocalpart(const std::string& base);

} // namespace tessaly::testing
