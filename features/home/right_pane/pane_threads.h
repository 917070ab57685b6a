#pragma once

#include "features/home/right_pane/pane_thread_composer.h"
#include "features/home/right_pane/pane_thread_conversation.h"
#include "features/home/right_pane/pane_thread_list.h"
#include "platform/state/provider_container.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The threads tab of the desktop pane beside one room: its thread list, the
// thread open in it (with the jump target and search text that make the
// pane show the thread view instead of its own conversation) and the reply
// composer. Another room starts all of it afresh.
class PaneThreads : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomChanged)
    // The pane shows the threads tab.
    Q_PROPERTY(bool tabShown READ tabShown WRITE setTabShown NOTIFY tabShownChanged)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(QString activeRootId READ activeRootId NOTIFY threadChanged)
    Q_PROPERTY(QString activeRoomId READ activeRoomId NOTIFY threadChanged)
    Q_PROPERTY(QString targetEventId READ targetEventId NOTIFY threadChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY threadChanged)
    Q_PROPERTY(PaneThreadList* list READ list CONSTANT)
    Q_PROPERTY(PaneThreadConversation* conversation READ conversation CONSTANT)
    Q_PROPERTY(PaneThreadComposer* composer READ composer CONSTANT)

public:
    explicit PaneThreads(QObject* parent = nullptr);
    PaneThreads(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~PaneThreads() override;

    QString roomId() const { return roomId_; }
    // Another room starts all of it afresh; the pane asks for the list's
    // first page (list()->restart()) once it has applied the rest of the change.
    void setRoomId(const QString& roomId);
    bool tabShown() const { return tabShown_; }
    // Coming into view loads the list's first page.
    void setTabShown(bool shown);
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QString activeRootId() const { return activeRootId_; }
    QString activeRoomId() const { return activeRoomId_; }
    QString targetEventId() const { return targetEventId_; }
    QString searchText() const { return searchText_; }
    PaneThreadList* list() { return &list_; }
    PaneThreadConversation* conversation() { return &conversation_; }
    PaneThreadComposer* composer() { return &composer_; }

    // A row of the list: the pane's own conversation, marked read after the next frame.
    Q_INVOKABLE void openThread(const QString& rootId);
    // The frame's thread or a search hit: the thread at an event, highlighted
    // with the text. The composer is kept for the same thread; markOpened
    // marks it read after the next frame.
    Q_INVOKABLE void openAt(const QString& rootId, const QString& targetEventId, const QString& searchText,
                            bool markOpened = false);
    // A hit of the search tab: a thread reply opens here (true: show the
    // threads tab), any other message in the chat.
    Q_INVOKABLE bool openSearchHit(const QVariantMap& hit, const QString& query);
    // The header's back control.
    Q_INVOKABLE void back();
    // A sender's name colour, the same in the list and in the open thread.
    Q_INVOKABLE QColor userColor(const QString& name, const QColor& accent) const;

Q_SIGNALS:
    void roomChanged();
    void tabShownChanged();
    void languageCodeChanged();
    void threadChanged();

private:
    void registerPaneThread();
    void markOpenedLater(const QString& rootId);

    platform::ProviderContainer& providers_;
    QString roomId_;
    bool tabShown_ = false;
    QString languageCode_ = QStringLiteral("vi");
    QString activeRootId_;
    QString activeRoomId_;
    QString targetEventId_;
    QString searchText_;
    PaneThreadList list_;
    PaneThreadConversation conversation_;
    PaneThreadComposer composer_;
};

} // namespace tessaly::features::chat
