#pragma once

#include "features/ai/models/chat_message.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// The open conversation as the assistant's list shows it. A new list is
// laid over the old one record by record, so a streamed piece redraws only
// the answer it changed.
class AiMessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The assistant screen's controller holds the list.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        roleRole = Qt::UserRole + 1,
        contentRole,
        stampRole,
        streamingRole,
        imagesRole,
        chipNamesRole,
        errorRole,
        noteRole,
        lastRole,
        actionsRole,
    };

    explicit AiMessageListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(messages_.size()); }
    const QList<ChatMessage>& messages() const { return messages_; }
    void setMessages(const QList<ChatMessage>& messages);

Q_SIGNALS:
    void countChanged();

private:
    void changedAt(qsizetype row);

    QList<ChatMessage> messages_;
};

} // namespace tessaly::features::ai
