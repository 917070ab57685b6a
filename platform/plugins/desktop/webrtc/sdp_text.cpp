#include "platform/plugins/desktop/webrtc/sdp_text.h"

#include <QRegularExpression>

namespace tessaly::plugins::gst {
namespace {

QStringList linesOf(const QString& sdp)
{
    static const QRegularExpression breaks(QStringLiteral("\r?\n"));
    return sdp.split(breaks, Qt::SkipEmptyParts);
}

} // namespace

QStringList sdpMids(const QString& sdp)
{
    QStringList mids;
    for (const QString& line : linesOf(sdp)) {
        if (line.startsWith(QLatin1String("m=")))
            mids.append(QString::number(mids.size()));
        else if (line.startsWith(QLatin1String("a=mid:")) && !mids.isEmpty())
            mids.last() = line.mid(6).trimmed();
    }
    return mids;
}

int sdpPayloadType(const QString& sdp, const QString& encoding)
{
    static const QRegularExpression rtpmap(QStringLiteral("^a=rtpmap:(\\d+) ([^/]+)/"));
    for (const QString& line : linesOf(sdp)) {
        const QRegularExpressionMatch match = rtpmap.match(line);
        if (match.hasMatch() && match.captured(2).compare(encoding, Qt::CaseInsensitive) == 0)
            return match.captured(1).toInt();
    }
    return -1;
}

} // namespace tessaly::plugins::gst
