#pragma once

#include "core/matrix/matrix_service.h"
#include "platform/state/provider_container.h"

#include <QByteArray>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// The group creation screen: the form, the colleagues picked from the
// company directory and the user search, and the one call that creates the
// group. Nothing is stored; a failed creation keeps the whole form.
class CreateGroupController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(bool isPublic READ isPublic NOTIFY changed)
    Q_PROPERTY(bool encrypted READ encrypted NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(bool creating READ creating NOTIFY changed)
    Q_PROPERTY(QString searchError READ searchError NOTIFY changed)
    // A data address of the picked picture; empty without one.
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY changed)
    // Maps of userId, name and avatarUrl, in the order picked.
    Q_PROPERTY(QVariantList selectedRows READ selectedRows NOTIFY changed)
    // Maps of userId, name, avatarUrl, inactive and selected.
    Q_PROPERTY(QVariantList candidateRows READ candidateRows NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool offersSuggestion READ offersSuggestion NOTIFY changed)

public:
    static const QString kInactiveText;
    static constexpr int kSearchDebounceMs = 350;

    explicit CreateGroupController(QObject* parent = nullptr);
    CreateGroupController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~CreateGroupController() override;

    QString name() const { return name_; }
    void setName(const QString& name);
    QString topic() const { return topic_; }
    void setTopic(const QString& topic);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool isPublic() const { return public_; }
    bool encrypted() const { return encrypted_; }
    bool searching() const { return searching_; }
    bool creating() const { return creating_; }
    QString searchError() const { return searchError_; }
    QString avatarSource() const;
    QVariantList selectedRows() const;
    QVariantList candidateRows() const;
    int selectedCount() const { return int(selected_.size()); }
    bool offersSuggestion() const { return name_.trimmed().isEmpty() && !selected_.empty(); }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void choosePrivate();
    Q_INVOKABLE void choosePublic();
    Q_INVOKABLE void toggleEncrypted();
    Q_INVOKABLE void toggleContact(const QString& userId);
    Q_INVOKABLE void removeSelected(const QString& userId);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE QString suggestedName() const;
    Q_INVOKABLE void pickAvatar();
    // The picture's bytes and name as picked (for tests and drops).
    Q_INVOKABLE void setAvatar(const QByteArray& bytes, const QString& fileName);
    Q_INVOKABLE void removeAvatar();
    // In the desktop layout of that window the frame selects the new room;
    // otherwise the room screen replaces this one.
    Q_INVOKABLE void create(double windowWidth, double windowHeight);

Q_SIGNALS:
    void changed();
    void feedback(const QString& text, int durationMs);
    // The name is blank: the view focuses it and offers the suggestion when it may.
    void nameMissing(bool offerSuggestion);
    void created(const QString& roomId, const QString& name, bool desktopLayout);

private:
    void recompute();
    void readDirectory();
    void performSearch(QString query);
    std::optional<int> selectedIndex(const QString& userId) const;

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    QTimer debounce_;
    QString name_;
    QString topic_;
    QString searchText_;
    bool public_ = false;
    bool encrypted_ = false;
    bool searching_ = false;
    bool creating_ = false;
    QString searchError_;
    std::optional<QByteArray> avatarBytes_;
    std::optional<QString> avatarFileName_;
    QList<core::MatrixProfile> directory_;
    QList<core::MatrixProfile> searchResults_;
    QList<core::MatrixProfile> selected_;
    QList<core::MatrixProfile> candidates_;
};

} // namespace tessaly::features::chat
