#pragma once

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <gst/gst.h>
#include <memory>
#include <utility>

namespace tessaly::plugins::gst {

struct ObjectUnref {
    void operator()(gpointer object) const { gst_object_unref(object); }
};
// Holds one reference to a GStreamer object.
template <class T>
using Ref = std::unique_ptr<T, ObjectUnref>;

template <class T>
Ref<T> adopt(T* object)
{
    return Ref<T>(object);
}

template <class T>
Ref<T> share(T* object)
{
    return Ref<T>(static_cast<T*>(gst_object_ref(object)));
}

// GStreamer calls back on its own threads; this hands the work to the thread
// of `context` (the UI thread), where it is dropped if `context` is gone.
template <class Fn>
void onUiThread(QObject* context, Fn&& fn)
{
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}

// An element of `factory` or null when the plug-in is missing.
// TESSALY_CALL_TEST_MEDIA: test sources replace the devices, and the peer's
// sound plays nowhere, so that calls run the same on any machine.
inline bool testMedia()
{
    return !qEnvironmentVariableIsEmpty("TESSALY_CALL_TEST_MEDIA");
}

// When the setting names an image file, the test camera shows that still
// picture instead of its pattern.
inline QString testPicture()
{
    const QString path = qEnvironmentVariable("TESSALY_CALL_TEST_MEDIA");
    return QFileInfo(path).isFile() ? path : QString();
}

inline GstElement* make(const char* factory, const char* name = nullptr)
{
    return gst_element_factory_make(factory, name);
}

} // namespace tessaly::plugins::gst
