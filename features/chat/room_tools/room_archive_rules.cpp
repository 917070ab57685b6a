/*
 * Sorts a room's messages into the archive's collections and holds the small rules for showing
 * them. buildRoomArchive merges two message lists by event id, orders them newest first and passes
 * them to the two classifiers and to extractArchiveLinks, which keep that order.
 * archiveIsDocumentOrFile first asks archiveIsImageOrVideo and gives way to it, so a message is in
 * at most one of media and files, while links, polls and tasks are collected independently.
 */
#include "features/chat/room_tools/room_archive_rules.h"

#include "core/utils/media_extensions.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

// Consulted when type, MIME type and name have not marked an attachment as media: one of these
// endings then keeps it out of the media tab. Entries are lower case because names are lower-cased
// before the case-sensitive comparison.
const QStringList kArchiveDocumentEndings{
    QStringLiteral(".pdf"), QStringLiteral(".doc"), QStringLiteral(".docx"),     QStringLiteral(".xls"),
    QStringLiteral(".xlsx"), QStringLiteral(".ppt"), QStringLiteral(".pptx"),    QStringLiteral(".txt"),
    QStringLiteral(".md"),  QStringLiteral(".markdown"), QStringLiteral(".csv"), QStringLiteral(".zip"),
    QStringLiteral(".rar"), QStringLiteral(".7z"),  QStringLiteral(".apk"),      QStringLiteral(".exe")};
const QStringList kArchiveFileBodyEndings{
    QStringLiteral(".pdf"),  QStringLiteral(".doc"), QStringLiteral(".docx"), QStringLiteral(".xls"),
    QStringLiteral(".xlsx"), QStringLiteral(".ppt"), QStringLiteral(".pptx"), QStringLiteral(".txt"),
    QStringLiteral(".csv"),  QStringLiteral(".zip"), QStringLiteral(".rar"),  QStringLiteral(".7z"),
    QStringLiteral(".tar"),  QStringLiteral(".gz"),  QStringLiteral(".apk"),  QStringLiteral(".exe"),
    QStringLiteral(".dmg"),  QStringLiteral(".iso"), QStringLiteral(".json"), QStringLiteral(".xml"),
    QStringLiteral(".html")};
constexpr int kArchiveTabCount = 5;
constexpr int kArchiveBadgeLength = 4;

bool endsWithAny(const QString& text, const QStringList& endings)
{
    return std::any_of(endings.begin(), endings.end(), [&text](const QString& ending) { return text.endsWith(ending); });
}

// The body stands in only when there is no filename at all; a filename that is present but empty
// is used as it is.
QString archiveName(const TimelineMessage& message)
{
    return message.filename.value_or(message.body).toLower();
}

} // namespace

RoomArchive buildRoomArchive(const std::vector<TimelineMessage>& cached, const std::vector<TimelineMessage>& timeline)
{
    QHash<QString, TimelineMessage> merged;
    for (const TimelineMessage& message : cached)
        merged.insert(message.eventId, message);
    // insert() replaces the value of an existing key, so this loop has to run second for the
    // timeline's copy to win.
    for (const TimelineMessage& message : timeline)
        merged.insert(message.eventId, message);
    std::vector<TimelineMessage> sorted(merged.begin(), merged.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TimelineMessage& a, const TimelineMessage& b) { return a.timestamp > b.timestamp; });
    RoomArchive archive;
    // The tests do not exclude each other: a task with an attached PDF lands in both files and
    // tasks.
    for (const TimelineMessage& message : sorted) {
        if (archiveIsImageOrVideo(message))
            archive.media.push_back(message);
        if (archiveIsDocumentOrFile(message))
            archive.files.push_back(message);
        if (message.type == MessageType::poll || message.poll)
            archive.polls.push_back(message);
        if (message.type == MessageType::task || message.task)
            archive.tasks.push_back(message);
    }
    archive.links = extractArchiveLinks(sorted);
    return archive;
}

bool archiveIsImageOrVideo(const TimelineMessage& message)
{
    if (message.type == MessageType::image || message.type == MessageType::video)
        return true;
    const QString mime = message.mimetype.value_or(QString()).toLower();
    if (mime.startsWith(QLatin1String("image/")) || mime.startsWith(QLatin1String("video/")))
        return true;
    const QString name = archiveName(message);
    if (core::namesPictureOrFilm(name))
        return true;
    // Last resort for an attachment with a URL: "report.pdf" gives false here and is then taken as
    // a file because it has a filename.
    return message.mediaUrl && !message.mediaUrl->isEmpty() && message.type != MessageType::audio &&
           !endsWithAny(name, kArchiveDocumentEndings);
}

bool archiveIsDocumentOrFile(const TimelineMessage& message)
{
    if (archiveIsImageOrVideo(message))
        return false;
    // Has to precede the filename test, which would otherwise list a voice message that carries a
    // filename.
    if (message.type == MessageType::audio || message.type == MessageType::poll || message.poll)
        return false;
    if (message.type == MessageType::file)
        return true;
    if (message.filename && !message.filename->isEmpty())
        return true;
    return endsWithAny(message.body.toLower(), kArchiveFileBodyEndings);
}

std::vector<ArchiveLink> extractArchiveLinks(const std::vector<TimelineMessage>& newestFirst)
{
    // Static, so the pattern is compiled once. A match runs to the next whitespace, angle bracket
    // or double quote.
    static const QRegularExpression link(QStringLiteral("https?://[^\\s<>\"]+"));
    std::vector<ArchiveLink> links;
    for (const TimelineMessage& message : newestFirst) {
        if (message.body.isEmpty() || message.isRedacted || message.type == MessageType::redacted)
            continue;
        for (auto match = link.globalMatch(message.body); match.hasNext();)
            links.push_back({match.next().captured(), message.senderName, message.timestamp, message.eventId});
    }
    return links;
}

QString archiveFileBadge(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QStringLiteral("FILE");
    // Only the last dot counts: "a.tar.gz" gives "GZ", and "notes.markdown" is cut to "MARK".
    return name.mid(dot + 1).toUpper().left(kArchiveBadgeLength);
}

int archiveVotePercent(int votes, int total)
{
    // 100.0 forces floating-point division: 1 of 3 gives 33, 2 of 3 gives 67, and 1 of 8 (12.5)
    // rounds to 13. Each share is rounded alone, so three shares of 33 add up to 99.
    return total == 0 ? 0 : int(std::lround(100.0 * votes / total));
}

int clampArchiveTab(int requested)
{
    // -1 becomes 0 and 7 becomes 4; the count has to grow with the tabs, or a new last tab could
    // not be selected.
    return std::clamp(requested, 0, kArchiveTabCount - 1);
}

} // namespace tessaly::features::chat
