#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::chat {

class ChatDetailController;

// Jumps to one message of the room screen: found in the list, else paged in
// from older history, then brought into view by the view and flashed for a
// moment with the search words that led to it.
class TimelineJumps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The jumps of a ChatDetailController.")
    Q_PROPERTY(bool isLocatingMessage READ isLocatingMessage NOTIFY locatingChanged)
    Q_PROPERTY(QString flashEventId READ flashEventId NOTIFY flashChanged)
    Q_PROPERTY(QString flashSearchQuery READ flashSearchQuery NOTIFY flashChanged)

public:
    static constexpr int kFlashMs = 1500;

    explicit TimelineJumps(ChatDetailController& screen);

    bool isLocatingMessage() const { return locating_; }
    QString flashEventId() const { return flashEventId_.value_or(QString()); }
    QString flashSearchQuery() const { return flashSearchQuery_.value_or(QString()); }

    // Brings the message into view (paging history when needed) and flashes it.
    Q_INVOKABLE void jumpToEvent(const QString& eventId, const QString& searchQuery = {});
    Q_INVOKABLE void flashMessage(const QString& eventId, const QString& searchQuery = {});
    // The view positioned the jump's row; false when it could not.
    Q_INVOKABLE void jumpPositioned(const QString& eventId, bool shown);

    // The running jump stops and the flash ends.
    void cancel();
    // Another account: the running jump is dropped where it waits.
    void forget();

Q_SIGNALS:
    void locatingChanged();
    void flashChanged();
    // The view brings the row into view and answers with jumpPositioned.
    void positionRequested(int row, const QString& eventId);

private:
    void setLocating(bool locating);
    void clearFlash();
    QCoro::Task<void> runJump(QString eventId, QString searchQuery);

    ChatDetailController& screen_;
    std::optional<QString> flashEventId_;
    std::optional<QString> flashSearchQuery_;
    QTimer flashTimer_;
    bool locating_ = false;
    int generation_ = 0;
    // The row the view is asked to show and its answer, while a jump waits for it.
    std::optional<QString> positioning_;
    QString positioningQuery_;
};

} // namespace tessaly::features::chat
