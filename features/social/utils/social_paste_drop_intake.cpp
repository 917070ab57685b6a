/*
 * Turns dropped URLs and clipboard data into SocialIncomingFile values and hands them on through
 * one filesReceived signal per call. takeUrls and takeMimeData both read files with localFiles and
 * pass the result to deliver; takeClipboard only supplies the clipboard's data and the time. The
 * Boolean results count a refusal as handled, so a file that is too large is reported and not
 * tried another way.
 */
#include "features/social/utils/social_paste_drop_intake.h"

#include "features/social/utils/social_attachment_upload.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace tessaly::features::social {

void SocialPasteDropIntake::setImagesOnly(bool imagesOnly)
{
    if (imagesOnly == imagesOnly_)
        return;
    imagesOnly_ = imagesOnly;
    Q_EMIT imagesOnlyChanged();
}

void SocialPasteDropIntake::setLimitBytes(qint64 limitBytes)
{
    if (limitBytes == limitBytes_)
        return;
    limitBytes_ = limitBytes;
    Q_EMIT limitBytesChanged();
}

bool SocialPasteDropIntake::overLimit(qint64 size) const
{
    return socialFileTooLarge(size, limitBytes_);
}

bool SocialPasteDropIntake::takeUrls(const QList<QUrl>& urls)
{
    int refused = 0;
    // localFiles has filled refused by the time the right side is read, since || evaluates its
    // left side first.
    return deliver(localFiles(urls, refused)) || refused > 0;
}

bool SocialPasteDropIntake::takeClipboard()
{
    return takeMimeData(QGuiApplication::clipboard()->mimeData(), QDateTime::currentMSecsSinceEpoch());
}

bool SocialPasteDropIntake::takeMimeData(const QMimeData* data, qint64 nowMs)
{
    if (!data)
        return false;
    int refused = 0;
    // Files go before the picture, so a copied file that also carries image data is delivered
    // once. When the URLs yield nothing and none was refused, as with a web address, the image is
    // still tried.
    if (data->hasUrls() && (deliver(localFiles(data->urls(), refused)) || refused > 0))
        return true;
    if (!data->hasImage())
        return false;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const auto file = SocialFileUtils::insertedContent(QStringLiteral("image/png"), {}, bytes, imagesOnly_, nowMs);
    // The limit applies to the encoded PNG, not to what the picture took up at its source.
    if (file && overLimit(file->size())) {
        refuse(file->name());
        return true;
    }
    return file && deliver({*file});
}

// Only files of this machine the user dropped or copied; a web address is never fetched.
QList<SocialIncomingFile> SocialPasteDropIntake::localFiles(const QList<QUrl>& urls, int& refusedCount)
{
    QList<SocialIncomingFile> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (!info.isFile())
            continue;
        const QString name = info.fileName();
        const SocialAttachmentKind kind = SocialFileUtils::classifyFile(name);
        // This comes before the size check, so a large document in pictures-only mode is skipped
        // without a refusal.
        if (imagesOnly_ && kind != SocialAttachmentKind::image)
            continue;
        // By its size alone: a file too large is not even opened.
        if (overLimit(info.size())) {
            refuse(name);
            ++refusedCount;
            continue;
        }
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = file.readAll();
        // A read that yields nothing is left out just like an empty file.
        if (bytes.isEmpty())
            continue;
        files.append(SocialIncomingFile(std::move(bytes), name, SocialFileUtils::resolveMimeType(kind, name), kind));
    }
    return files;
}

void SocialPasteDropIntake::refuse(const QString& name)
{
    Q_EMIT fileRefused(socialUploadRefusalText(name));
}

bool SocialPasteDropIntake::deliver(const QList<SocialIncomingFile>& files)
{
    if (files.isEmpty())
        return false;
    QVariantList list;
    for (const SocialIncomingFile& file : files)
        list.append(QVariant::fromValue(file));
    Q_EMIT filesReceived(list);
    return true;
}

} // namespace tessaly::features::social
