#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// What the full emoji picker shows: its tabs and, while the search field
// holds text, the emoji that match it.
class FullEmojiPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList tabs READ tabs CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY queryChanged)
    // The search text trimmed and in lower case; "" shows the tabs.
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(QStringList results READ results NOTIFY queryChanged)

public:
    explicit FullEmojiPickerState(QObject* parent = nullptr);

    static QStringList tabs();
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QString query() const { return query_; }
    QStringList results() const { return results_; }

    Q_INVOKABLE static QStringList emojiOf(int tab);

Q_SIGNALS:
    void queryChanged();

private:
    QString searchText_;
    QString query_;
    QStringList results_;
};

} // namespace tessaly::features::chat
