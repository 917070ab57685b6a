#pragma once

#include "core/veska/post_dto.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessaly::features::social {

// Posts as list rows that outlive a new state: a post that stays keeps its row (and the view
// its delegate and place), others are inserted, removed or moved. A row gives only its post's
// id: each card reads its own post from the feed's holder.
class FeedPostListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screens' controllers give their lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PostIdRole = Qt::UserRole + 1,
    };

    explicit FeedPostListModel(QObject* parent = nullptr);

    // The posts in the order to show; of several with one id the first counts. True when a row
    // was inserted, removed, moved or changed.
    bool setPosts(std::vector<core::PostDto> posts);

    int count() const { return static_cast<int>(rows_.size()); }
    QStringList ids() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        core::PostDto post;
    };
    void removeRowsNotIn(const QSet<QString>& kept);
    // Inserts the run of posts from index on that have no row yet; how many.
    qsizetype insertNewRun(std::vector<core::PostDto>& posts, qsizetype index, const QSet<QString>& held);
    bool update(qsizetype row, core::PostDto post);

    std::vector<Row> rows_;
};

} // namespace tessaly::features::social
