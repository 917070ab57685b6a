#include "platform/plugins/desktop/webrtc/sdp_text.h"

#include <QRegularExpression>
#include <optional>
#include <vector>

namespace tessaly::plugins::gst {
namespace {

QStringList linesOf(const QString& sdp)
{
    static const QRegularExpression breaks(QStringLiteral("\r?\n"));
    return sdp.split(breaks, Qt::SkipEmptyParts);
}

// The session's lines, then each media section's, its "m=" line first.
std::vector<QStringList> sectionsOf(const QString& sdp)
{
    std::vector<QStringList> sections(1);
    for (const QString& line : linesOf(sdp)) {
        if (line.startsWith(QLatin1String("m=")))
            sections.emplace_back();
        sections.back().append(line);
    }
    return sections;
}

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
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

QString withActiveBundledSections(const QString& sdp)
{
    static const QRegularExpression disabledPort(QStringLiteral("^(m=\\w+) 0 "));
    if (!sdp.contains(QLatin1String("a=bundle-only")))
        return sdp;
    QStringList out;
    for (QStringList section : sectionsOf(sdp)) {
        if (section.removeAll(QStringLiteral("a=bundle-only")) > 0)
            section.first().replace(disabledPort, QStringLiteral("\\1 9 "));
        out += section;
    }
    return joined(out);
}

QString withSharedBundleCredentials(const QString& sdp)
{
    QStringList bundle;
    for (const QString& line : linesOf(sdp))
        if (line.startsWith(QLatin1String("a=group:BUNDLE ")))
            bundle = line.mid(15).split(u' ', Qt::SkipEmptyParts);
    if (bundle.size() < 2)
        return sdp;
    const std::vector<QStringList> sections = sectionsOf(sdp);
    const auto midOf = [](const QStringList& section) {
        for (const QString& line : section)
            if (line.startsWith(QLatin1String("a=mid:")))
                return line.mid(6).trimmed();
        return QString();
    };
    const auto credential = [](const QStringList& section, QLatin1String key) {
        for (const QString& line : section)
            if (line.startsWith(key))
                return line;
        return QString();
    };
    const QLatin1String ufrag("a=ice-ufrag:");
    const QLatin1String pwd("a=ice-pwd:");
    std::optional<std::pair<QString, QString>> first;
    QStringList out = sections.front();
    for (std::size_t index = 1; index < sections.size(); ++index) {
        QStringList section = sections[index];
        const bool bundled = bundle.contains(midOf(section));
        if (bundled && !first) {
            first = std::pair(credential(section, ufrag), credential(section, pwd));
            // Credentials of the session alone are shared already.
            if (first->first.isEmpty() || first->second.isEmpty())
                return sdp;
        } else if (bundled) {
            for (QString& line : section) {
                if (line.startsWith(ufrag))
                    line = first->first;
                else if (line.startsWith(pwd))
                    line = first->second;
            }
        }
        out += section;
    }
    return joined(out);
}

} // namespace tessaly::plugins::gst
