#pragma once

#include <QString>
#include <QStringList>

namespace tessaly::plugins::gst {

// The mid of each media section in order; a section without one has its index.
QStringList sdpMids(const QString& sdp);
// The payload type the first "a=rtpmap" of `encoding` names, or -1.
int sdpPayloadType(const QString& sdp, const QString& encoding);

} // namespace tessaly::plugins::gst
