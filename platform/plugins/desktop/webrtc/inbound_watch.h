#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gst/gst.h>
#include <memory>

namespace tessaly::plugins::gst {

// Browsers report a connection whose peer fell silent as disconnected within
// seconds. webrtcbin's ICE agent runs no consent checks, so a peer that
// vanished leaves it connected for ever; this watch counts what arrives on
// the remote pads and tells when nothing came for a while, and when it comes
// again. It runs only while ICE says connected.
class InboundWatch {
public:
    static constexpr int kSilentSeconds = 5;

    // `changed` runs on the UI thread: true when the peer fell silent, false when it was heard again.
    explicit InboundWatch(std::function<void(bool silent)> changed);
    ~InboundWatch();
    InboundWatch(const InboundWatch&) = delete;
    InboundWatch& operator=(const InboundWatch&) = delete;

    // Counts every buffer of that pad from now on; any thread.
    void watch(GstPad* pad);
    void setConnected(bool connected);

private:
    void tick();

    std::function<void(bool)> changed_;
    std::shared_ptr<std::atomic<quint64>> arrived_ = std::make_shared<std::atomic<quint64>>(0);
    QTimer timer_;
    quint64 seen_ = 0;
    int quietTicks_ = 0;
    bool silent_ = false;
};

} // namespace tessaly::plugins::gst
