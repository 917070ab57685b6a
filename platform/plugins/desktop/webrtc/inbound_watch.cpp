#include "platform/plugins/desktop/webrtc/inbound_watch.h"

namespace tessaly::plugins::gst {

using Counter = std::shared_ptr<std::atomic<quint64>>;

InboundWatch::InboundWatch(std::function<void(bool silent)> changed) : changed_(std::move(changed))
{
    timer_.setInterval(1000);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

InboundWatch::~InboundWatch() = default;

void InboundWatch::watch(GstPad* pad)
{
    gst_pad_add_probe(
        pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        [](GstPad*, GstPadProbeInfo*, gpointer counter) {
            static_cast<Counter*>(counter)->get()->fetch_add(1, std::memory_order_relaxed);
            return GST_PAD_PROBE_OK;
        },
        new Counter(arrived_), [](gpointer counter) { delete static_cast<Counter*>(counter); });
}

void InboundWatch::setConnected(bool connected)
{
    if (connected == timer_.isActive())
        return;
    seen_ = arrived_->load();
    quietTicks_ = 0;
    silent_ = false;
    if (connected)
        timer_.start();
    else
        timer_.stop();
}

void InboundWatch::tick()
{
    const quint64 now = arrived_->load();
    // Nothing counted yet: no remote media to watch, as in a call without tracks.
    if (now == 0)
        return;
    const bool heard = now != std::exchange(seen_, now);
    quietTicks_ = heard ? 0 : quietTicks_ + 1;
    if (heard && silent_) {
        silent_ = false;
        changed_(false);
    } else if (!silent_ && quietTicks_ >= kSilentSeconds) {
        silent_ = true;
        changed_(true);
    }
}

} // namespace tessaly::plugins::gst
