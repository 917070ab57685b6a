/*
 * Presents prepared timeline rows to QML as a flat list model. setRows takes the complete new list
 * and edits the current rows_ into it with the fewest announcements it can, matching rows by key,
 * so that delegates and the scroll position survive an update. data then answers role by role:
 * common roles from the row itself, the others from its message or its pending upload. The helpers
 * above the model turn enums, optionals and structs into strings, empty values and maps that QML
 * can read.
 */
#include "features/chat/room_shell/timeline_list_model.h"

#include "core/media/media_filename_sanitizer.h"
#include "features/chat/bubbles/call_history_card.h"
#include "features/chat/room_shell/timeline_rows.h"

#include <QSet>
#include <QVariantMap>

namespace tessaly::features::chat {
namespace {

// These names are what QML compares with, so renaming one means changing the QML side as well. The
// switch has no default, which lets the compiler warn when a new enumerator lacks a name.
QString kindName(TimelineRowKind kind)
{
    switch (kind) {
    case TimelineRowKind::pending:
        return QStringLiteral("pending");
    case TimelineRowKind::message:
        return QStringLiteral("message");
    case TimelineRowKind::history:
        return QStringLiteral("history");
    }
    return {};
}

QString rowTypeName(MessageRowKind kind)
{
    switch (kind) {
    case MessageRowKind::call:
        return QStringLiteral("call");
    case MessageRowKind::notice:
        return QStringLiteral("notice");
    case MessageRowKind::bubble:
        return QStringLiteral("bubble");
    }
    return {};
}

QString noticeKindName(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::joined:
        return QStringLiteral("joined");
    case NoticeKind::left:
        return QStringLiteral("left");
    case NoticeKind::profile:
        return QStringLiteral("profile");
    case NoticeKind::info:
        return QStringLiteral("info");
    case NoticeKind::identity:
        return QStringLiteral("identity");
    }
    return {};
}


QVariantList readerList(const std::vector<core::ReadReceiptInfo>& readers)
{
    QVariantList list;
    for (const core::ReadReceiptInfo& reader : readers)
        list.append(QVariantMap{{QStringLiteral("userId"), reader.userId},
                                {QStringLiteral("displayName"), reader.displayName},
                                {QStringLiteral("avatarUrl"), reader.avatarUrl.value_or(QString())}});
    return list;
}

// An empty string means there was no failure; a failure without a known cause is "unknown", so the
// two can be told apart.
QString failureKindName(const std::optional<core::DecryptionFailureKind>& kind)
{
    if (!kind)
        return {};
    switch (*kind) {
    case core::DecryptionFailureKind::missingKey:
        return QStringLiteral("missingKey");
    case core::DecryptionFailureKind::earlierIndex:
        return QStringLiteral("earlierIndex");
    case core::DecryptionFailureKind::integrityFailure:
        return QStringLiteral("integrityFailure");
    case core::DecryptionFailureKind::unknown:
        return QStringLiteral("unknown");
    }
    return {};
}

// "" when decryption has nothing to say of the sender.
QString authenticityName(core::MessageAuthenticity authenticity)
{
    switch (authenticity) {
    case core::MessageAuthenticity::notEncrypted:
        return QStringLiteral("notEncrypted");
    case core::MessageAuthenticity::notGuaranteed:
        return QStringLiteral("notGuaranteed");
    case core::MessageAuthenticity::unsignedDevice:
        return QStringLiteral("unsignedDevice");
    case core::MessageAuthenticity::senderMismatch:
        return QStringLiteral("senderMismatch");
    // Leaves the switch for the shared empty return below.
    case core::MessageAuthenticity::unflagged:
        break;
    }
    return {};
}

QVariantList reactionList(const std::vector<ReactionChip>& chips)
{
    QVariantList list;
    for (const ReactionChip& chip : chips)
        list.append(QVariantMap{{QStringLiteral("key"), chip.key},
                                {QStringLiteral("count"), chip.count},
                                {QStringLiteral("mine"), chip.mine},
                                {QStringLiteral("heart"), chip.heart},
                                {QStringLiteral("names"), chip.names},
                                {QStringLiteral("tooltip"), chip.tooltip}});
    return list;
}

// Needs a row with a message, which is dereferenced at once. The data is gathered in one map
// behind a single role, so a change to one entry is announced to the delegate as a change of the
// row.
QVariantMap bubbleData(const TimelineRow& row)
{
    const core::TimelineMessage& message = *row.message;
    const BubbleContent& content = row.content;
    // fileName is the sanitized name and falls back to the body when there is no filename, while
    // videoFileName is the filename as received or empty. replyTarget prefers the id the message
    // itself carries, so it can be set while repliedLoaded is false: the reply is known but its
    // target is not at hand, and repliedColor is then 2. mediaWidth and mediaHeight stay invalid
    // variants when absent, which QML sees as undefined and can tell from a size of 0.
    QVariantMap bubble{{QStringLiteral("kind"), content.kind},
                       {QStringLiteral("reactions"), reactionList(content.reactions)},
                       {QStringLiteral("myReactions"), message.myReactions},
                       {QStringLiteral("senderColor"), content.senderColor},
                       {QStringLiteral("caption"), content.caption.value_or(QString())},
                       {QStringLiteral("fileName"),
                        core::MediaFilenameSanitizer::shownName(message.filename.value_or(message.body))},
                       {QStringLiteral("fileSizeText"), fileSizeText(message.size)},
                       {QStringLiteral("mediaUrl"), message.mediaUrl.value_or(QString())},
                       {QStringLiteral("videoFileName"), message.filename.value_or(QString())},
                       {QStringLiteral("videoSizeText"), videoSizeText(message.size)},
                       {QStringLiteral("encrypted"), message.isEncrypted},
                       {QStringLiteral("tapSelects"), content.tapSelects},
                       {QStringLiteral("taskIntent"), content.taskIntent},
                       {QStringLiteral("canRetry"), row.canRetry},
                       {QStringLiteral("sendFailure"), message.sendFailure},
                       {QStringLiteral("senderStatus"), row.senderStatusLabel},
                       {QStringLiteral("failureKind"), failureKindName(message.decryptionFailureKind)},
                       {QStringLiteral("authenticity"), authenticityName(message.authenticity)},
                       {QStringLiteral("editNotConfirmed"), message.hasUnconfirmedEdit},
                       {QStringLiteral("awaitsAcknowledgement"), message.awaitsAcknowledgement},
                       {QStringLiteral("replyTarget"), message.replyToEventId.value_or(row.replied ? row.replied->eventId : QString())},
                       {QStringLiteral("repliedLoaded"), row.replied.has_value()},
                       {QStringLiteral("repliedColor"), row.replied ? senderColorIndex(row.replied->senderName) : 2},
                       {QStringLiteral("repliedIsMedia"), row.replied && isMediaMessage(*row.replied)},
                       {QStringLiteral("repliedIsVideo"), row.replied && row.replied->type == core::MessageType::video},
                       {QStringLiteral("mediaWidth"), message.width ? QVariant(*message.width) : QVariant()},
                       {QStringLiteral("mediaHeight"), message.height ? QVariant(*message.height) : QVariant()}};
    // The entries from here on exist only for bubbles that need them, so QML reads undefined for
    // them elsewhere. A missing waveform becomes an empty list and a missing duration 0.
    if (content.kind == QLatin1String("audio")) {
        bubble.insert(QStringLiteral("mimeType"), message.mimetype.value_or(QString()));
        bubble.insert(QStringLiteral("audioWaveform"), QVariant::fromValue(message.audioWaveform.value_or(QList<double>())));
        bubble.insert(QStringLiteral("audioDurationMs"), message.audioDurationMs.value_or(0));
    }
    if (content.location)
        bubble.insert(QStringLiteral("location"),
                      QVariantMap{{QStringLiteral("title"), content.location->title},
                                  {QStringLiteral("coordinatesText"), content.location->coordinatesText},
                                  {QStringLiteral("link"), content.location->link}});
    if (message.callHistory)
        bubble.insert(QStringLiteral("call"), callHistoryCardData(*message.callHistory));
    // The cards read the poll and the task as the room service projects them.
    if (content.kind == QLatin1String("poll"))
        bubble.insert(QStringLiteral("pollJson"), QString::fromStdString(message.poll->toJson().dump()));
    if (content.kind == QLatin1String("task"))
        bubble.insert(QStringLiteral("taskJson"), QString::fromStdString(message.task->toJson().dump()));
    if (content.forwarded)
        bubble.insert(QStringLiteral("forwarded"),
                      QVariantMap{{QStringLiteral("claimedForwarder"), content.forwarded->claimedForwarder},
                                  {QStringLiteral("fileName"),
                                   core::MediaFilenameSanitizer::shownName(content.forwarded->fileName)},
                                  {QStringLiteral("mediaUrl"), content.forwarded->mediaUrl}});
    return bubble;
}

// Needs a row with a message. An absent optional is returned as an empty string, so string roles
// keep their type for the delegate.
QVariant messageData(const TimelineRow& row, int role)
{
    const core::TimelineMessage& message = *row.message;
    switch (role) {
    case TimelineListModel::EventIdRole:
        return message.eventId;
    case TimelineListModel::SenderIdRole:
        return message.senderId;
    case TimelineListModel::SenderNameRole:
        return message.senderName;
    case TimelineListModel::SenderAvatarRole:
        return message.senderAvatar.value_or(QString());
    case TimelineListModel::IsMeRole:
        return message.isMe;
    case TimelineListModel::BodyRole:
        // Notices and bubbles are cleaned by different functions, so the choice has to be made
        // here and not in the delegate.
        return message.isSystemNotice ? noticeText(message.body) : stripReplyFallbackAndHtml(message.body);
    case TimelineListModel::EditedRole:
        return message.editedEventId.has_value();
    case TimelineListModel::RedactedRole:
        return message.isRedacted || message.type == core::MessageType::redacted;
    case TimelineListModel::RowTypeRole:
        return rowTypeName(row.frame.kind);
    case TimelineListModel::ContentKindRole:
        return row.content.kind;
    case TimelineListModel::BigEmojiRole:
        return row.frame.bigEmoji;
    case TimelineListModel::FramedRole:
        return row.frame.framed;
    case TimelineListModel::ShowTimeRole:
        return row.frame.showTime;
    case TimelineListModel::SwipeToReplyRole:
        return row.frame.swipeToReply;
    case TimelineListModel::TopSpacingRole:
        return row.frame.topSpacing;
    case TimelineListModel::BottomSpacingRole:
        return row.frame.bottomSpacing;
    case TimelineListModel::CornersRole:
        // QML reads the corners by position: top left, top right, bottom left, bottom right. This
        // is not clockwise.
        return QVariantList{row.frame.corners.topLeft, row.frame.corners.topRight, row.frame.corners.bottomLeft,
                            row.frame.corners.bottomRight};
    case TimelineListModel::FirstInGroupRole:
        return row.placement.firstInGroup();
    case TimelineListModel::LastInGroupRole:
        return row.placement.lastInGroup();
    case TimelineListModel::TimeTextRole:
        return row.timeText;
    case TimelineListModel::FullTimeRole:
        return row.fullTime;
    case TimelineListModel::ReadersRole:
        return readerList(row.readers);
    case TimelineListModel::RepliedSenderRole:
        return row.replied ? row.replied->senderName : QString();
    case TimelineListModel::RepliedTextRole:
        return row.replied ? replyQuoteText(*row.replied) : QString();
    case TimelineListModel::NoticeKindRole:
        return noticeKindName(noticeKindOf(message));
    case TimelineListModel::FileNameRole:
        return message.filename.value_or(QString());
    case TimelineListModel::StatusRole:
        return statusName(message.status);
    case TimelineListModel::ThreadReplyCountRole:
        return message.threadReplyCount;
    case TimelineListModel::BubbleRole:
        return bubbleData(row);
    // PendingRole ends here for a message row and yields an invalid variant, as message roles do
    // for a pending row.
    default:
        return {};
    }
}

// A pending upload has no event yet, so just its file name and its own map are answered.
// FileNameRole is shared with message rows, which lets a delegate read it for both.
QVariant pendingData(const core::PendingMediaMessage& pending, int role)
{
    switch (role) {
    case TimelineListModel::FileNameRole:
        return pending.job().fileName();
    case TimelineListModel::PendingRole:
        return pendingMediaRow(pending);
    default:
        return {};
    }
}

} // namespace

int TimelineListModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children: a valid parent is one of its rows, and Qt expects 0 for it.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TimelineListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TimelineRow& row = rows_[static_cast<size_t>(index.row())];
    // These three roles come from the row itself and work for each kind, also for one with neither
    // message nor pending upload. They must be answered before the branches below, which don't
    // know them and would return nothing.
    if (role == RowKindRole)
        return kindName(row.kind);
    if (role == RowKeyRole)
        return row.key;
    if (role == SeparatorTextRole)
        return row.separatorText;
    if (row.message)
        return messageData(row, role);
    if (row.pending)
        return pendingData(*row.pending, role);
    return {};
}

// QML reaches a role only by the name given here. A new role needs an entry in this table and a
// case in data or one of its helpers; with just the entry, the property exists but stays
// undefined.
QHash<int, QByteArray> TimelineListModel::roleNames() const
{
    return {{RowKindRole, "rowKind"},
            {RowKeyRole, "rowKey"},
            {EventIdRole, "eventId"},
            {SenderIdRole, "senderId"},
            {SenderNameRole, "senderName"},
            {SenderAvatarRole, "senderAvatar"},
            {IsMeRole, "isMe"},
            {BodyRole, "body"},
            {EditedRole, "edited"},
            {RedactedRole, "redacted"},
            {RowTypeRole, "rowType"},
            {ContentKindRole, "contentKind"},
            {BigEmojiRole, "bigEmoji"},
            {FramedRole, "framed"},
            {ShowTimeRole, "showTime"},
            {SwipeToReplyRole, "swipeToReply"},
            {TopSpacingRole, "topSpacing"},
            {BottomSpacingRole, "bottomSpacing"},
            {CornersRole, "corners"},
            {FirstInGroupRole, "firstInGroup"},
            {LastInGroupRole, "lastInGroup"},
            {SeparatorTextRole, "separatorText"},
            {TimeTextRole, "timeText"},
            {FullTimeRole, "fullTime"},
            {ReadersRole, "readers"},
            {RepliedSenderRole, "repliedSender"},
            {RepliedTextRole, "repliedText"},
            {NoticeKindRole, "noticeKind"},
            {FileNameRole, "fileName"},
            {StatusRole, "status"},
            {ThreadReplyCountRole, "threadReplyCount"},
            {PendingRole, "pending"},
            {BubbleRole, "bubble"}};
}

// A linear scan that returns the first match, or -1 when no row has the key. setRows avoids
// calling it for rows that kept their place, as one scan per row would grow with the square of the
// list.
int TimelineListModel::indexOfKey(const QString& key) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key)
            return static_cast<int>(i);
    return -1;
}

// Works in two passes: rows whose key is gone are removed, then the list is walked from the top
// and each place is kept, moved into or inserted at. After turn i, rows 0 to i - 1 match next.
// From A B C D to B D X Y C with D changed: A is removed, B stays, D moves from 2 to 1 and is
// announced as changed, X and Y are inserted together at 2, and C is already in place. Keys have
// to be unique within a list, as they alone identify a row.
void TimelineListModel::setRows(std::vector<TimelineRow> next)
{
    QSet<QString> nextKeys;
    for (const TimelineRow& row : next)
        nextKeys.insert(row.key);
    // Goes from the end so that an erase doesn't shift the rows still to be tested. The rows go
    // one at a time because those to remove need not be neighbours, while one announcement covers
    // only a contiguous range.
    for (int i = rowCount() - 1; i >= 0; --i) {
        if (nextKeys.contains(rows_[static_cast<size_t>(i)].key))
            continue;
        beginRemoveRows({}, i, i);
        rows_.erase(rows_.begin() + i);
        endRemoveRows();
    }
    // Filled after the removals, so it holds the old rows that stay. Rows inserted later are not
    // added; the set answers whether a wanted row already has a delegate to keep.
    QSet<QString> present;
    for (const TimelineRow& row : rows_)
        present.insert(row.key);
    // A page of history keeps thousands of rows in place: they are looked up
    // only when they moved, and the changed ones announced as runs. A row that
    // stays the same is not announced: each delegate shown would take all its
    // values again (a new list of each of them for the view's engine).
    int keptFrom = -1;
    // Closes the open run of changed rows. end is exclusive: a run begun at 3 and closed with 6
    // announces rows 3 to 5. Without an open run nothing is sent.
    const auto announceKept = [&](int end) {
        if (keptFrom >= 0)
            Q_EMIT dataChanged(index(keptFrom), index(end - 1));
        keptFrom = -1;
    };
    const int count = static_cast<int>(next.size());
    int i = 0;
    while (i < count) {
        TimelineRow& wanted = next[static_cast<size_t>(i)];
        if (i < rowCount() && rows_[static_cast<size_t>(i)].key == wanted.key) {
            TimelineRow& shown = rows_[static_cast<size_t>(i)];
            if (shown == wanted) {
                // An unchanged row ends the run before it, so the announced range never covers a
                // row that stayed the same.
                announceKept(i);
            } else {
                // The new content is stored before dataChanged goes out, because views read data
                // again while handling that signal. wanted is moved from here and not used
                // afterwards.
                shown = std::move(wanted);
                if (keptFrom < 0)
                    keptFrom = i;
            }
            ++i;
            continue;
        }
        // The run is closed before rows are moved or inserted, so its signal is sent outside a
        // begin and end pair and with indexes that still fit.
        announceKept(i);
        // The set lookup spares new rows the scan, which matters when a whole page of them
        // arrives. A repeated key would be found at a place before i; it then falls through to the
        // insertion, so the walk still advances.
        const int at = present.contains(wanted.key) ? indexOfKey(wanted.key) : -1;
        if (at > i) {
            // Moved here; the next turn takes its new content.
            beginMoveRows({}, at, at, {}, i);
            // The row is held aside between erase and insert. As at is greater than i, taking it
            // out doesn't shift place i, and the same i serves beginMoveRows as the destination
            // without adjustment. i is not advanced: the next turn finds the keys equal and
            // compares the contents.
            TimelineRow moved = std::move(rows_[static_cast<size_t>(at)]);
            rows_.erase(rows_.begin() + at);
            rows_.insert(rows_.begin() + i, std::move(moved));
            endMoveRows();
            continue;
        }
        // Neighbouring new rows are inserted as one block, so a page of 50 costs one announcement
        // instead of 50. The block stops at the first row that exists already, which has to be
        // kept or moved, not created again.
        int end = i + 1;
        while (end < count && !present.contains(next[static_cast<size_t>(end)].key))
            ++end;
        beginInsertRows({}, i, end - 1);
        // Only rows i to end - 1 of next are moved from. The walk goes on at end, so their emptied
        // contents are not read again.
        rows_.insert(rows_.begin() + i, std::make_move_iterator(next.begin() + i),
                     std::make_move_iterator(next.begin() + end));
        endInsertRows();
        i = end;
    }
    // Changed rows at the very end have no later row to close their run, so it is closed here.
    announceKept(count);
}

} // namespace tessaly::features::chat
