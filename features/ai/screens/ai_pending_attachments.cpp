/*
 * Gathers what goes out with the next message in three pairs of lists: pictures, files (PDF and
 * audio) and text documents. Within a pair, entry i of the names belongs to entry i of the values,
 * and adding and removing act on both lists to keep that so. turnWith() copies the lists into a
 * turn and leaves them filled; emptying them is a separate clear() by the caller.
 */
#include "features/ai/screens/ai_pending_attachments.h"

#include "features/ai/screens/ai_screen_rules.h"

namespace tessaly::features::ai {

namespace {

std::optional<QStringList> unlessEmpty(const QStringList& list)
{
    return list.isEmpty() ? std::nullopt : std::optional(list);
}

} // namespace

AiPendingAttachments::AiPendingAttachments(QObject* parent) : QObject(parent) {}

QStringList AiPendingAttachments::imageUrls() const
{
    QStringList urls;
    for (const QString& image : images_)
        urls.append(pictureUrl(image));
    return urls;
}

void AiPendingAttachments::add(const AiAttachment& attachment)
{
    switch (attachment.kind) {
    case AiAttachmentKind::image:
        // Missing data is stored as an empty string, not skipped, so values and names stay the
        // same length.
        images_.append(attachment.data.value_or(QString()));
        imageNames_.append(attachment.fileName);
        break;
    case AiAttachmentKind::pdf:
    case AiAttachmentKind::audio:
        files_.append(attachment.data.value_or(QString()));
        fileNames_.append(attachment.fileName);
        break;
    case AiAttachmentKind::text:
        documents_.append(attachment.text.value_or(QString()));
        documentNames_.append(attachment.fileName);
        break;
    }
    Q_EMIT changed();
}

void AiPendingAttachments::addImage(const QString& base64, const QString& name)
{
    add({.kind = AiAttachmentKind::image, .fileName = name, .data = base64});
}

void AiPendingAttachments::remove(Pair pair, int index)
{
    // Pointers are paired, not lists, so the removal below acts on the members and not on copies.
    auto [values, names] = pair == Pair::Images  ? std::pair(&images_, &imageNames_)
                           : pair == Pair::Files ? std::pair(&files_, &fileNames_)
                                                 : std::pair(&documents_, &documentNames_);
    // An index outside the list, such as -1, changes nothing and sends no signal.
    if (index < 0 || index >= values->size())
        return;
    values->removeAt(index);
    if (index < names->size())
        names->removeAt(index);
    Q_EMIT changed();
}

ChatTurnInput AiPendingAttachments::turnWith(const QString& text) const
{
    std::optional<QString> context;
    if (!documents_.isEmpty()) {
        QList<AiAttachment> texts;
        for (qsizetype i = 0; i < documents_.size(); ++i)
            texts.append({.kind = AiAttachmentKind::text, .fileName = documentNames_.value(i), .text = documents_.at(i)});
        context = AiFileAttachment::buildTextContext(texts);
    }
    // Documents travel as text in fileContext, not in files. A picture p.png with a document d.txt
    // gives the names [p.png, d.txt], one image, no files and a context.
    return {.text = text,
            .attachmentNames = unlessEmpty(imageNames_ + fileNames_ + documentNames_),
            .images = unlessEmpty(images_),
            .files = unlessEmpty(files_),
            .fileNames = files_.isEmpty() ? std::nullopt : std::optional(fileNames_),
            .fileContext = context};
}

void AiPendingAttachments::clear()
{
    // With nothing pending, no changed() is sent.
    if (empty())
        return;
    for (QStringList* list : {&images_, &imageNames_, &files_, &fileNames_, &documents_, &documentNames_})
        list->clear();
    Q_EMIT changed();
}

} // namespace tessaly::features::ai
