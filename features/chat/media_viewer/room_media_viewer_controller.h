#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tessaly::features::chat {

class RoomMediaRepository;

// The room media viewer: the room's images and videos newest first, the one
// shown, its turns, the pages that failed, and what the user does to the item
// shown. Rows are the items; actions tell the user through the view.
class RoomMediaViewerController : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString initialEventId MEMBER initialEventId_ NOTIFY roomIdChanged)
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY viewChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap current READ current NOTIFY currentChanged)
    // The shown picture is zoomed: swiping to another page is off.
    Q_PROPERTY(bool pageLocked READ pageLocked NOTIFY pageLockedChanged)

public:
    enum Role {
        EventIdRole = Qt::UserRole + 1,
        NameRole,
        FileNameRole,
        MimeTypeRole,
        MediaUrlRole,
        IsVideoRole,
        IsImageTypeRole,
        IsUnsupportedRole,
        QuarterTurnsRole,
        FailedRole,
        InMemoryRole,
    };

    explicit RoomMediaViewerController(QObject* parent = nullptr);
    ~RoomMediaViewerController() override;

    // A video item: type video, or a "video/" MIME type.
    static bool isVideo(const core::TimelineMessage& message);
    // Raw and unknown types, and ".raw" and ".bin" files.
    static bool isUnsupported(const core::TimelineMessage& message);
    // The file name, else the body.
    static QString nameOf(const core::TimelineMessage& message);
    // "1.50 MB", "1024.0 KB", "Không rõ".
    static QString sizeText(std::optional<qint64> size);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    int count() const { return rowCount(); }
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    QVariantMap current() const;
    bool pageLocked() const { return pageLocked_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

    // A page tells whether its picture is zoomed; only the shown page counts.
    Q_INVOKABLE void reportZoom(int index, bool zoomed);
    Q_INVOKABLE void markFailed(const QString& eventId);
    Q_INVOKABLE void retry(const QString& eventId);
    // A page has the item's bytes in memory now; its thumbnail may show them.
    Q_INVOKABLE void noteLoaded(const QString& eventId);
    Q_INVOKABLE void rotateCurrent();
    Q_INVOKABLE void copyCurrent();
    Q_INVOKABLE void downloadCurrent();
    Q_INVOKABLE void shareCurrent();
    // What the AI flow is started with for the item shown; empty without one.
    Q_INVOKABLE QVariantMap aiRequestForCurrent() const;
    // Label and value of each line of the details dialog; empty without an item.
    Q_INVOKABLE QVariantList infoRows() const;
    // Opens the item with another program after the user confirms, when it
    // is a picture or film of a known type; anything else is saved instead.
    Q_INVOKABLE void openExternally(const QString& eventId);
    Q_INVOKABLE void confirmOpen(bool confirmed);

Q_SIGNALS:
    void roomIdChanged();
    void viewChanged();
    void countChanged();
    void currentChanged();
    void pageLockedChanged();
    void toastRequested(const QString& text);
    // "Mở ngoài" waits for the user's yes.
    void openConfirmationRequested(const QString& name, const QString& mimeType);

private:
    void start();
    void onRepoUpdated();
    std::optional<core::TimelineMessage> itemAt(int index) const;
    std::optional<core::TimelineMessage> currentMessage() const { return itemAt(currentIndex_); }
    int rowOf(const QString& eventId) const;
    void changedRow(const QString& eventId, const QList<int>& roles);
    void download(const core::TimelineMessage& message);
    static QCoro::Task<void> runCopy(QPointer<RoomMediaViewerController> self, core::TimelineMessage message);
    static QCoro::Task<void> runShare(QPointer<RoomMediaViewerController> self, core::TimelineMessage message);
    static QCoro::Task<void> runOpen(QPointer<RoomMediaViewerController> self, core::TimelineMessage message);

    QString roomId_;
    QString initialEventId_;
    QPointer<QQuickItem> view_;
    std::unique_ptr<RoomMediaRepository> repo_;
    std::vector<core::TimelineMessage> items_;
    int currentIndex_ = 0;
    bool pageLocked_ = false;
    bool started_ = false;
    QHash<QString, int> quarterTurns_;
    QSet<QString> failed_;
    // The item waiting for the user's yes to open it, with its bytes.
    std::optional<std::pair<core::TimelineMessage, QByteArray>> pendingOpen_;
};

} // namespace tessaly::features::chat
