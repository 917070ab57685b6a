#include "features/social/utils/social_paste_drop_intake.h"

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

bool SocialPasteDropIntake::takeUrls(const QList<QUrl>& urls)
{
    return deliver(localFiles(urls));
}

bool SocialPasteDropIntake::takeClipboard()
{
    return takeMimeData(QGuiApplication::clipboard()->mimeData(), QDateTime::currentMSecsSinceEpoch());
}

bool SocialPasteDropIntake::takeMimeData(const QMimeData* data, qint64 nowMs)
{
    if (!data)
        return false;
    if (data->hasUrls() && deliver(localFiles(data->urls())))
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
    return file && deliver({*file});
}

// Only files of this machine the user dropped or copied; a web address is never fetched.
QList<SocialIncomingFile> SocialPasteDropIntake::localFiles(const QList<QUrl>& urls) const
{
    QList<SocialIncomingFile> files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        QFile file(info.filePath());
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        const QString name = info.fileName();
        const SocialAttachmentKind kind = SocialFileUtils::classifyFile(name);
        if (imagesOnly_ && kind != SocialAttachmentKind::image)
            continue;
        QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            continue;
        files.append(SocialIncomingFile(std::move(bytes), name, SocialFileUtils::resolveMimeType(kind, name), kind));
    }
    return files;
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
