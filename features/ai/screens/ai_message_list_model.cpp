/*
 * Keeps its own copy of the conversation and offers each record to QML as a row of roles.
 * setMessages() compares the new list with that copy and picks the smallest model change that
 * fits: a reset for a different conversation, otherwise an update of the last known row and an
 * insertion behind it. data() derives its values from the copy at each read, so views learn of a
 * change only through the signals sent there.
 */
#include "features/ai/screens/ai_message_list_model.h"

#include "features/ai/screens/ai_screen_rules.h"

namespace tessaly::features::ai {

AiMessageListModel::AiMessageListModel(QObject* parent) : QAbstractListModel(parent) {}

int AiMessageListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(messages_.size());
}

QVariant AiMessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= messages_.size())
        return {};
    const ChatMessage& message = messages_.at(index.row());
    const bool fromUser = message.role == u"user";
    switch (role) {
    case roleRole:
        return fromUser ? QStringLiteral("user") : message.role;
    case contentRole:
        return message.content;
    case stampRole:
        return stampKey(message.timestamp);
    case streamingRole:
        return message.isStreaming;
    case imagesRole: {
        QStringList images;
        for (const QString& image : message.images.value_or(QStringList()))
            images.append(pictureUrl(bubbleImageData(image, !fromUser)));
        return images;
    }
    case chipNamesRole:
        return chipNames(message.attachmentNames.value_or(QStringList()), message.images.value_or(QStringList()).size());
    case errorRole:
        return message.isError;
    case noteRole:
        return message.note.value_or(QString());
    case lastRole:
        // Depends on the list's length as well as the record, so growth changes it for a row whose
        // record stayed the same.
        return index.row() + 1 == messages_.size();
    case actionsRole:
        return !message.isStreaming && !message.content.isEmpty() && !message.isError;
    default:
        return {};
    }
}

QHash<int, QByteArray> AiMessageListModel::roleNames() const
{
    return {{roleRole, "role"},         {contentRole, "content"}, {stampRole, "stamp"},
            {streamingRole, "isStreaming"}, {imagesRole, "images"},   {chipNamesRole, "chipNames"},
            {errorRole, "isError"},     {noteRole, "note"},       {lastRole, "isLast"},
            {actionsRole, "showsActions"}};
}

void AiMessageListModel::changedAt(qsizetype row)
{
    // No roles are named in the signal, which tells views to read all roles of the row again.
    const QModelIndex at = index(int(row));
    Q_EMIT dataChanged(at, at);
}

void AiMessageListModel::setMessages(const QList<ChatMessage>& messages)
{
    // From [a, b] to [a, b2, c] only a is compared; row 1 is updated and c inserted as row 2. [x,
    // b] or the shorter [a] cause a reset. An empty old list counts as continuing, so first
    // records are inserted.
    const qsizetype before = messages_.size();
    // The same conversation grows at its end and changes only its last record.
    const bool continues = messages.size() >= before &&
                           std::equal(messages_.cbegin(), messages_.cend() - (before > 0 ? 1 : 0), messages.cbegin());
    if (!continues) {
        beginResetModel();
        messages_ = messages;
        endResetModel();
    } else {
        if (before > 0 && !(messages_.last() == messages.at(before - 1))) {
            messages_.last() = messages.at(before - 1);
            changedAt(before - 1);
        }
        if (messages.size() > before) {
            // The last row number is inclusive, and the list may grow only between the begin and
            // end calls.
            beginInsertRows({}, int(before), int(messages.size() - 1));
            messages_.append(messages.mid(before));
            endInsertRows();
            // The record before the new ones is no longer the last.
            if (before > 0)
                changedAt(before - 1);
        }
    }
    if (messages_.size() != before)
        Q_EMIT countChanged();
}

} // namespace tessaly::features::ai
