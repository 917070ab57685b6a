/*
 * Passes the raw samples of an appsink on to a set of consumers. The appsink calls onNewSample on
 * its streaming thread, and deliver() then runs the consumers one after another under the mutex
 * that also guards subscribe and unsubscribe. The enabled and stopped flags are atomics read
 * outside that lock. A disabled hub sends one blanked copy to all consumers, so they see no gap in
 * the stream.
 */
#include "platform/plugins/desktop/webrtc/frame_hub.h"

#include <gst/video/video.h>

#include <cstring>

namespace tessaly::plugins::gst {
namespace {

// A copy of the sample with its picture black or its sound silent.
GstSample* blanked(GstSample* sample)
{
    GstBuffer* source = gst_sample_get_buffer(sample);
    GstCaps* caps = gst_sample_get_caps(sample);
    if (!source || !caps)
        return nullptr;
    GstBuffer* blank = gst_buffer_new_allocate(nullptr, gst_buffer_get_size(source), nullptr);
    // Flags, timestamps and metas come over without the content, so the blank keeps the timing of
    // the sample it replaces.
    gst_buffer_copy_into(blank, source, GST_BUFFER_COPY_METADATA, 0, -1);
    GstMapInfo map;
    if (gst_buffer_map(blank, &map, GST_MAP_WRITE)) {
        GstVideoInfo info;
        const GstStructure* structure = gst_caps_get_structure(caps, 0);
        if (gst_structure_has_name(structure, "video/x-raw") && gst_video_info_from_caps(&info, caps)
            && GST_VIDEO_INFO_FORMAT(&info) == GST_VIDEO_FORMAT_I420) {
            // Black in limited-range YUV: luma 16, chroma at its middle.
            std::memset(map.data, 128, map.size);
            // At 640x480 with a stride of 640 this is 307200 of 460800 bytes; the other 153600
            // keep the 128 of the chroma.
            const gsize luma = gsize(GST_VIDEO_INFO_PLANE_STRIDE(&info, 0)) * GST_VIDEO_INFO_HEIGHT(&info);
            std::memset(map.data + GST_VIDEO_INFO_PLANE_OFFSET(&info, 0), 16, std::min(luma, map.size));
        } else {
            std::memset(map.data, 0, map.size);
        }
        gst_buffer_unmap(blank, &map);
    }
    GstSample* result = gst_sample_new(blank, caps, gst_sample_get_segment(sample), nullptr);
    gst_buffer_unref(blank);
    return result;
}

GstFlowReturn onNewSample(GstAppSink* sink, gpointer data)
{
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample)
        return GST_FLOW_EOS;
    static_cast<std::shared_ptr<FrameHub>*>(data)->get()->deliver(sample);
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

} // namespace

int FrameHub::subscribe(Consumer consumer)
{
    std::lock_guard lock(mutex_);
    consumers_.emplace(++nextToken_, std::move(consumer));
    return nextToken_;
}

void FrameHub::unsubscribe(int token)
{
    // Waits for a running delivery to end, so a consumer must not unsubscribe from inside its own
    // call: the mutex is not recursive.
    std::lock_guard lock(mutex_);
    consumers_.erase(token);
}

void FrameHub::deliver(GstSample* sample)
{
    if (stopped_)
        return;
    GstSample* blank = enabled_ ? nullptr : blanked(sample);
    {
        std::lock_guard lock(mutex_);
        for (auto& [token, consumer] : consumers_)
            consumer(blank ? blank : sample);
    }
    if (blank)
        gst_sample_unref(blank);
}

void FrameHub::attach(GstAppSink* sink, std::shared_ptr<FrameHub> hub)
{
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &onNewSample;
    // The sink holds its own shared_ptr on the heap, and the destroy callback frees it with the
    // callbacks.
    gst_app_sink_set_callbacks(sink, &callbacks, new std::shared_ptr<FrameHub>(std::move(hub)),
                               [](gpointer data) { delete static_cast<std::shared_ptr<FrameHub>*>(data); });
}

GstElement* makeRawSink()
{
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    // Samples are handed over without waiting for the clock; with two queued, the oldest gives way
    // to a new one.
    g_object_set(sink, "sync", FALSE, "max-buffers", 2u, "drop", TRUE, "async", FALSE, nullptr);
    return sink;
}

} // namespace tessaly::plugins::gst
