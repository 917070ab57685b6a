#pragma once

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tessaly::plugins::gst {

// Hands the raw samples of one track to whoever consumes them (senders,
// renderers). Samples arrive on a streaming thread; consumers are called
// there and must only hand the data on. A disabled track delivers black
// frames or silence, a stopped one nothing.
class FrameHub {
public:
    using Consumer = std::function<void(GstSample*)>;

    int subscribe(Consumer consumer);
    // Once this returns, the consumer is not called again.
    void unsubscribe(int token);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

    void deliver(GstSample* sample);
    // Feeds this hub from an appsink for as long as the appsink lives.
    static void attach(GstAppSink* sink, std::shared_ptr<FrameHub> hub);

private:
    std::mutex mutex_;
    std::map<int, Consumer> consumers_;
    int nextToken_ = 0;
    std::atomic<bool> enabled_{true};
    std::atomic<bool> stopped_{false};
};

// An appsink that keeps only fresh samples, for the end of a raw branch.
GstElement* makeRawSink();

} // namespace tessaly::plugins::gst
