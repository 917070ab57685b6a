#pragma once

#include "features/social/widgets/post_region_source.h"
#include "features/social/widgets/post_text_tokens.h"
#include "shared/widgets/rich_text/rich_text.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// What PostText draws: the text as one paragraph with its mentions (which
// name people, by the post's tagged users) and hashtags highlighted.
class PostTextState : public PostRegionSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY contentChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY contentChanged)
    Q_PROPERTY(QColor primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY contentChanged)
    Q_PROPERTY(tessaly::widgets::RichText content READ content NOTIFY contentChanged)

public:
    explicit PostTextState(QObject* parent = nullptr);
    PostTextState(platform::ProviderContainer& providers, MentionDirectory directory, QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    QColor primaryColor() const { return primary_; }
    void setPrimaryColor(const QColor& color);
    widgets::RichText content() const { return content_; }

    // The user a tapped mention names: the one found while building, else
    // whoever it names now; empty when nobody.
    Q_INVOKABLE QString userIdForTap(const QString& target) const;

Q_SIGNALS:
    void contentChanged();

protected:
    void takePost(const std::optional<core::PostDto>& post) override;

private:
    void rebuild();

    MentionDirectory directory_;
    QString text_;
    QStringList taggedUserIds_;
    bool dark_ = false;
    QColor primary_ = QColor(0xFF2563EB);
    widgets::RichText content_;
};

} // namespace tessaly::features::social
