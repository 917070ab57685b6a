#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::social {

namespace social_attachment {
Q_NAMESPACE
QML_NAMED_ELEMENT(SocialAttachmentKind)

enum class SocialAttachmentKind { image, video, document };
Q_ENUM_NS(SocialAttachmentKind)

} // namespace social_attachment

using social_attachment::SocialAttachmentKind;

// "SocialAttachmentKind." and the value's name.
QString attachmentKindText(SocialAttachmentKind kind);

// One received file, held whole in memory by whoever took it.
class SocialIncomingFile {
    Q_GADGET
    QML_VALUE_TYPE(socialIncomingFile)
    Q_PROPERTY(QByteArray bytes READ bytes CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString mimeType READ mimeType CONSTANT)
    Q_PROPERTY(qint64 size READ size CONSTANT)
    Q_PROPERTY(tessaly::features::social::social_attachment::SocialAttachmentKind kind READ kind CONSTANT)

public:
    SocialIncomingFile() = default;
    SocialIncomingFile(QByteArray bytes, QString name, QString mimeType, SocialAttachmentKind kind)
        : bytes_(std::move(bytes)), name_(std::move(name)), mimeType_(std::move(mimeType)), kind_(kind)
    {
    }

    const QByteArray& bytes() const { return bytes_; }
    const QString& name() const { return name_; }
    const QString& mimeType() const { return mimeType_; }
    qint64 size() const { return bytes_.size(); }
    SocialAttachmentKind kind() const { return kind_; }

    bool operator==(const SocialIncomingFile&) const = default;

    // The file itself, or a map of bytes, name, mimeType and kind ("image",
    // "video", "document") as a feature below this one hands it over;
    // none for anything else or a file without bytes.
    static std::optional<SocialIncomingFile> fromVariant(const QVariant& value);

private:
    QByteArray bytes_;
    QString name_;
    QString mimeType_;
    SocialAttachmentKind kind_ = SocialAttachmentKind::document;
};

// A file row's badge: the icon and the short label in the colour, on a tint of it.
struct FileBadgeStyle {
    quint32 color = 0;
    QString label;
    QString icon;
    bool operator==(const FileBadgeStyle&) const = default;
};

// Kinds, extensions, mime types, size texts and badges of files that posts
// and composers carry. Pure: odd input falls through to an empty text, a
// document, "application/octet-stream" or the generic badge.
class SocialFileUtils {
public:
    SocialFileUtils() = delete;

    static SocialAttachmentKind classifyFile(const QString& nameOrLink,
                                             const std::optional<QString>& mimeType = std::nullopt);
    // Lower case, without the dot; empty when there is none.
    static QString extractExtension(const std::optional<QString>& nameOrLink);
    static QString resolveMimeType(SocialAttachmentKind kind, const QString& name);
    // Empty for none, zero or a negative size.
    static QString formatBytes(std::optional<qint64> size);
    static FileBadgeStyle extensionBadgeStyle(const QString& nameOrLink,
                                              const std::optional<QString>& mimeType = std::nullopt);

    // Content a text field or the clipboard handed over: "pasted_", the
    // milliseconds, a dot and the extension of its type. None for no data, and
    // with imagesOnly for anything but a picture.
    static std::optional<SocialIncomingFile> insertedContent(const QString& mimeType, const QString& link,
                                                             const QByteArray& data, bool imagesOnly, qint64 nowMs);
    // The mime types a field takes inserted content of.
    static QStringList insertableMimeTypes(bool imagesOnly);
};

} // namespace tessaly::features::social
