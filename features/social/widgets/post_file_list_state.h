#pragma once

#include "core/veska/post_parts.h"
#include "features/social/widgets/post_region_source.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// One file row: its title, its subtitle ("Tệp PDF • 1.2 MB • Nhấn để mở /
// tải xuống"), its badge and the link a tap opens.
struct PostFileRow {
    QString title;
    QString subtitle;
    quint32 badgeColor = 0;
    QString badgeLabel;
    QString badgeIcon;
    QString url;
    bool operator==(const PostFileRow&) const = default;
};

PostFileRow postFileRow(const core::SocialFileAttachment& file, const QString& languageCode);

// What PostFileList draws of the post the holder has under its id.
class PostFileListState : public PostRegionSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY rowsChanged)
    // Maps of title, subtitle, badgeColor, badgeLabel, badgeIcon and url, in the post's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    explicit PostFileListState(QObject* parent = nullptr);
    PostFileListState(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantList rows() const;

Q_SIGNALS:
    void rowsChanged();

protected:
    void takePost(const std::optional<core::PostDto>& post) override;

private:
    void rebuild();

    QString languageCode_ = QStringLiteral("vi");
    QList<core::SocialFileAttachment> files_;
    std::vector<PostFileRow> rows_;
};

} // namespace tessaly::features::social
