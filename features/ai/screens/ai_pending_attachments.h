#pragma once

#include "features/ai/models/ai_file_attachment.h"
#include "features/ai/models/chat_turn.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::ai {

// What waits to go with the next turn, in three pairs of lists kept at the
// same positions: pictures (base64), PDF and audio files (data URIs) and
// the text of documents, each with its file name.
class AiPendingAttachments : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The assistant screen's controller holds the pending attachments.")
    Q_PROPERTY(QStringList images READ images NOTIFY changed)
    // Data URLs of the pictures, to draw them.
    Q_PROPERTY(QStringList imageUrls READ imageUrls NOTIFY changed)
    Q_PROPERTY(QStringList imageNames READ imageNames NOTIFY changed)
    Q_PROPERTY(QStringList files READ files NOTIFY changed)
    Q_PROPERTY(QStringList fileNames READ fileNames NOTIFY changed)
    Q_PROPERTY(QStringList documentNames READ documentNames NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    // Capitalised for QML.
    enum class Pair { Images, Files, Documents };
    Q_ENUM(Pair)

    explicit AiPendingAttachments(QObject* parent = nullptr);

    QStringList images() const { return images_; }
    QStringList imageUrls() const;
    QStringList imageNames() const { return imageNames_; }
    QStringList files() const { return files_; }
    QStringList fileNames() const { return fileNames_; }
    QStringList documents() const { return documents_; }
    QStringList documentNames() const { return documentNames_; }
    bool empty() const { return images_.isEmpty() && files_.isEmpty() && documents_.isEmpty(); }

    // Into the pair of its kind.
    void add(const AiAttachment& attachment);
    void addImage(const QString& base64, const QString& name);
    Q_INVOKABLE void remove(tessaly::features::ai::AiPendingAttachments::Pair pair, int index);
    // The turn of the text with everything pending; nothing is emptied.
    ChatTurnInput turnWith(const QString& text) const;
    void clear();

Q_SIGNALS:
    void changed();

private:
    QStringList images_;
    QStringList imageNames_;
    QStringList files_;
    QStringList fileNames_;
    QStringList documents_;
    QStringList documentNames_;
};

} // namespace tessaly::features::ai
