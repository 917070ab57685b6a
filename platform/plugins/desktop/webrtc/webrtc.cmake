# The media engine of calls over GStreamer: its own object set, so that only
# these sources see the GStreamer headers, built into a module that the
# plug-in loads on the first call. Nothing else links GStreamer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TESSALY_GSTREAMER REQUIRED IMPORTED_TARGET
  gstreamer-1.0>=1.22 gstreamer-webrtc-1.0 gstreamer-sdp-1.0 gstreamer-app-1.0 gstreamer-video-1.0)

add_library(tessaly_plugins_webrtc OBJECT
  desktop/webrtc/frame_hub.cpp desktop/webrtc/frame_hub.h
  desktop/webrtc/gst_engine.cpp desktop/webrtc/gst_engine.h
  desktop/webrtc/gst_media.cpp desktop/webrtc/gst_media.h
  desktop/webrtc/gst_peer_connection.cpp desktop/webrtc/gst_peer_connection.h
  desktop/webrtc/gst_renderer.cpp desktop/webrtc/gst_renderer.h
  desktop/webrtc/gst_sender.cpp desktop/webrtc/gst_sender.h
  desktop/webrtc/gst_support.h
  desktop/webrtc/inbound_watch.cpp desktop/webrtc/inbound_watch.h
)
# Only -pthread besides the include paths: the libraries are threaded anyway,
# and its _REENTRANT would keep the precompiled header out.
set_property(TARGET PkgConfig::TESSALY_GSTREAMER PROPERTY INTERFACE_COMPILE_OPTIONS "")
tessaly_target_defaults(tessaly_plugins_webrtc)
# webrtcbin's library calls its API unstable; 1.22's is what this code is written for.
target_compile_definitions(tessaly_plugins_webrtc PRIVATE GST_USE_UNSTABLE_API)
target_link_libraries(tessaly_plugins_webrtc
  PUBLIC tessaly_plugins Qt6::Core Qt6::Gui Qt6::Multimedia QCoro6::Core nlohmann_json::nlohmann_json
         PkgConfig::TESSALY_GSTREAMER)

add_library(tessaly_webrtc_engine MODULE desktop/webrtc/engine_module.cpp desktop/webrtc_engine_module.h)
tessaly_target_defaults(tessaly_webrtc_engine)
target_link_libraries(tessaly_webrtc_engine PRIVATE tessaly_plugins_webrtc)
# Beside the executable, which finds it there, with the same compile line as
# the libraries so the precompiled header serves it.
set_target_properties(tessaly_webrtc_engine PROPERTIES
  PREFIX "" DEFINE_SYMBOL "" BUILD_RPATH "\$ORIGIN" INSTALL_RPATH "\$ORIGIN")
