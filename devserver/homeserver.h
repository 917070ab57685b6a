#pragma once

#include "devserver/http_server.h"
#include "devserver/persistence.h"
#include "devserver/rate_limiter.h"
#include "devserver/request_hold.h"
#include "devserver/request_log.h"
#include "devserver/request_refusal.h"
#include "devserver/router.h"
#include "devserver/server_state.h"

#include <cstdint>
#include <memory>

namespace tessaly::devserver {

// The Matrix side: routes over the server state.
class Homeserver : public RequestHandler {
public:
    explicit Homeserver(Options options);
    ~Homeserver() override;

    // Loads --db when given; false when the file is unusable.
    bool openDatabase();

    ServerState& state() { return state_; }

    Reply handle(const HttpRequest& request) override;
    qint64 streamVersion() const override { return state_.streamPos; }
    void tick() override;
    qint64 bodyLimit(const QByteArray& path) const override;

private:
    ServerState state_;
    Router router_;
    RateLimiter rateLimiter_;
    RequestHold hold_;
    RequestRefusal refusal_;
    RequestLog log_;
    std::unique_ptr<Persistence> persistence_;
    // Requests that may have changed something since the last save, and when
    // the first and the latest of them came (steady clock, ms).
    quint64 unsavedChanges_ = 0;
    std::int64_t firstUnsavedMs_ = 0;
    std::int64_t lastChangeMs_ = 0;
};

} // namespace tessaly::devserver
