#pragma once

#include "features/social/widgets/comment_row.h"
#include "features/social/widgets/comment_threads.h"
#include "platform/state/provider_container.h"

#include <QAbstractListModel>
#include <QColor>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <vector>

namespace tessaly::features::social {

// What the models of a post's comment lists share: the post and the sort
// mode they show, the theme's text colours, the threads the user opened, and
// how a new set of rows takes the place of the shown one.
class CommentRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString postId READ postId WRITE setPostId NOTIFY postIdChanged)
    Q_PROPERTY(QString sortMode READ sortMode WRITE setSortMode NOTIFY sortModeChanged)
    // The text colours of the rows, from the theme.
    Q_PROPERTY(QColor bodyColor READ bodyColor WRITE setBodyColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY colorsChanged)

public:
    CommentRowsModel(platform::ProviderContainer& providers, QObject* parent);

    QString postId() const { return postId_; }
    void setPostId(const QString& postId);
    QString sortMode() const { return sortMode_; }
    void setSortMode(const QString& mode);
    QColor bodyColor() const { return colors_.body; }
    void setBodyColor(const QColor& color);
    QColor mentionColor() const { return colors_.mention; }
    void setMentionColor(const QColor& color);

    // Opens a collapsed thread or closes an open one.
    Q_INVOKABLE void toggleReplies(const QString& rootId);

Q_SIGNALS:
    void postIdChanged();
    void sortModeChanged();
    void colorsChanged();
    void rowsChanged();

protected:
    virtual void rebuild() = 0;

    // The same rows in the same places change in place, so the view keeps its delegates and position;
    // anything else resets the list.
    template <class Row, class SameRow>
    void replaceRows(std::vector<Row>& shown, std::vector<Row> next, SameRow sameRow)
    {
        if (next.size() == shown.size() && std::equal(next.begin(), next.end(), shown.begin(), sameRow)) {
            shown = std::move(next);
            if (!shown.empty())
                Q_EMIT dataChanged(index(0), index(int(shown.size()) - 1));
        } else {
            beginResetModel();
            shown = std::move(next);
            endResetModel();
        }
        Q_EMIT rowsChanged();
    }

    platform::ProviderContainer& providers_;
    QString postId_;
    QString sortMode_ = comment_sort::relevant;
    CommentTextColors colors_{Qt::black, Qt::blue};
    QSet<QString> expanded_;
};

} // namespace tessaly::features::social
