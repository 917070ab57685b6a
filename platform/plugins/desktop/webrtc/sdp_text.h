#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::plugins::gst {

// The mid of each media section in order; a section without one has its index.
QStringList sdpMids(const QString& sdp);
// The payload type the first "a=rtpmap" of `encoding` names, or -1.
int sdpPayloadType(const QString& sdp, const QString& encoding);
// A max-bundle offer with its bundled sections as browsers write them: port 9
// instead of 0 and no "a=bundle-only", since a peer reads a video section with
// port 0 as a voice call.
QString withActiveBundledSections(const QString& sdp);
// A remote offer whose bundled sections carry ICE credentials of their own,
// which bundling allows but webrtcbin refuses, with the first bundled
// section's credentials in all of them: the answer bundles on that one.
QString withSharedBundleCredentials(const QString& sdp);

} // namespace tessaly::plugins::gst
