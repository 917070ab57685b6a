#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::social {

// The form of the create-page sheet and the creation it runs. Messages go
// to the snack bars around the feed screen (the context), and only while it
// is still there.
class CreateSocialPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY formChanged)
    // The feed screen: where messages show; null once it is gone.
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY formChanged)
    Q_PROPERTY(QString name MEMBER name_ NOTIFY formChanged)
    Q_PROPERTY(QString description MEMBER description_ NOTIFY formChanged)
    // COMPANY, ANNOUNCEMENT, COMMUNITY or PROJECT.
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY formChanged)
    Q_PROPERTY(bool isPublic MEMBER public_ NOTIFY formChanged)
    // ADMINS_ONLY or ALL_MEMBERS.
    Q_PROPERTY(QString postingMode MEMBER postingMode_ NOTIFY formChanged)
    Q_PROPERTY(bool allowComments MEMBER allowComments_ NOTIFY formChanged)
    Q_PROPERTY(QString memberFilter READ memberFilter WRITE setMemberFilter NOTIFY formChanged)
    // Rows of {userId, name, avatarUrl, selected, editor} under the filter.
    Q_PROPERTY(QVariantList members READ members NOTIFY formChanged)
    Q_PROPERTY(QStringList selectedMembers READ selectedMembers NOTIFY formChanged)
    Q_PROPERTY(QStringList editors READ editors NOTIFY formChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)
    // A creation is in flight: the sheet stays made until it ends.
    Q_PROPERTY(bool running READ running NOTIFY creatingChanged)

public:
    explicit CreateSocialPageController(QObject* parent = nullptr);

    QQuickItem* context() const { return context_; }
    void setContext(QQuickItem* context);
    QString category() const { return category_; }
    void setCategory(const QString& category);
    QString memberFilter() const { return memberFilter_; }
    void setMemberFilter(const QString& filter);
    QVariantList members() const;
    QStringList selectedMembers() const { return selected_; }
    QStringList editors() const { return editors_; }
    bool creating() const { return creating_; }
    bool running() const { return running_; }

    Q_INVOKABLE void setMemberSelected(const QString& userId, bool selected);
    Q_INVOKABLE void setEditor(const QString& userId, bool editor);
    Q_INVOKABLE void create();
    // The sheet went away: a creation still running finishes without a word.
    Q_INVOKABLE void sheetClosed();

Q_SIGNALS:
    void formChanged();
    void creatingChanged();
    void closeRequested();
    // The page exists; the feed screen shows its wall.
    void pageCreated(const QString& roomId, const QString& name);

private:
    struct Colleague {
        QString userId;
        QString name;
        QString avatarUrl;
    };

    QCoro::Task<void> runCreate(QString name);
    void showMessage(const QString& text, bool error) const;

    QString languageCode_;
    QPointer<QQuickItem> context_;
    QString name_;
    QString description_;
    QString category_ = QStringLiteral("COMPANY");
    bool public_ = true;
    QString postingMode_ = QStringLiteral("ADMINS_ONLY");
    bool allowComments_ = true;
    QString memberFilter_;
    QStringList selected_;
    QStringList editors_;
    bool creating_ = false;
    bool running_ = false;
    bool sheetOpen_ = true;
    QList<Colleague> colleagues_;
};

} // namespace tessaly::features::social
