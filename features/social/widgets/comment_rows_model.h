#pragma once

#include "features/social/widgets/comment_row.h"
#include "features/social/widgets/comment_threads.h"
#include "platform/state/provider_container.h"

#include <QAbstractListModel>
#include <QColor>
#include <QSet>
#include <QtQml/qqmlregistration.h>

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

    // Rows that stay change in place and rows that only came between them (older comments paged in,
    // a new one) are inserted, so the view keeps its delegates and its position; anything else
    // resets the list.
    template <class Row, class RowKey>
    void replaceRows(std::vector<Row>& shown, std::vector<Row> next, RowKey rowKey)
    {
        std::vector<QString> keys;
        keys.reserve(next.size());
        for (const Row& row : next)
            keys.push_back(rowKey(row));
        size_t kept = 0;
        for (size_t at = 0; at < keys.size() && kept < shown.size(); ++at) {
            if (keys.at(at) == rowKey(shown.at(kept)))
                ++kept;
        }
        if (shown.empty() || kept < shown.size()) {
            beginResetModel();
            shown = std::move(next);
            endResetModel();
        } else {
            for (size_t at = 0; at < next.size(); ++at) {
                if (at < shown.size() && rowKey(shown.at(at)) == keys.at(at)) {
                    shown[at] = std::move(next[at]);
                    continue;
                }
                beginInsertRows({}, int(at), int(at));
                shown.insert(shown.begin() + std::ptrdiff_t(at), std::move(next[at]));
                endInsertRows();
            }
            if (!shown.empty())
                Q_EMIT dataChanged(index(0), index(int(shown.size()) - 1));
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
