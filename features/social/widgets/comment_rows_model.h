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

    // The shown rows become the next ones by removals, moves and insertions, never a reset: the
    // view keeps its delegates and its place through a send, a new sort or a closed thread.
    template <class Row, class RowKey>
    void replaceRows(std::vector<Row>& shown, std::vector<Row> next, RowKey rowKey)
    {
        if (shown.empty() && !next.empty()) {
            beginInsertRows({}, 0, int(next.size()) - 1);
            shown = std::move(next);
            endInsertRows();
            Q_EMIT rowsChanged();
            return;
        }
        std::vector<QString> keys;
        keys.reserve(next.size());
        for (const Row& row : next)
            keys.push_back(rowKey(row));
        const QSet<QString> wanted(keys.begin(), keys.end());
        for (int at = int(shown.size()) - 1; at >= 0; --at) {
            if (!wanted.contains(rowKey(shown.at(at))))
                removeRowAt(shown, at);
        }
        for (size_t at = 0; at < next.size(); ++at) {
            const auto found = std::find_if(shown.begin() + std::ptrdiff_t(std::min(at, shown.size())), shown.end(),
                                            [&](const Row& row) { return rowKey(row) == keys.at(at); });
            if (found == shown.end()) {
                beginInsertRows({}, int(at), int(at));
                shown.insert(shown.begin() + std::ptrdiff_t(at), std::move(next[at]));
                endInsertRows();
                continue;
            }
            if (const int from = int(found - shown.begin()); from != int(at)) {
                beginMoveRows({}, from, from, {}, int(at));
                std::rotate(shown.begin() + std::ptrdiff_t(at), found, found + 1);
                endMoveRows();
            }
            shown[at] = std::move(next[at]);
        }
        // Left over only when the shown rows held a key twice.
        while (shown.size() > next.size())
            removeRowAt(shown, int(shown.size()) - 1);
        if (!shown.empty())
            Q_EMIT dataChanged(index(0), index(int(shown.size()) - 1));
        Q_EMIT rowsChanged();
    }

    template <class Row>
    void removeRowAt(std::vector<Row>& shown, int at)
    {
        beginRemoveRows({}, at, at);
        shown.erase(shown.begin() + at);
        endRemoveRows();
    }

    platform::ProviderContainer& providers_;
    QString postId_;
    QString sortMode_ = comment_sort::relevant;
    CommentTextColors colors_{Qt::black, Qt::blue};
    QSet<QString> expanded_;
};

} // namespace tessaly::features::social
