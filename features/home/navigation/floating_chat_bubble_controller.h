#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::core {
struct InAppNotification;
}

namespace tessaly::features::home {

// The chat head's room, title, avatar and gathered count.
struct FloatingBubbleData {
    QString roomId;
    QString title;
    std::optional<QString> avatarUrl;
    int count = 1;
};

// Where the chat head is drawn and what it does: raised by in-app
// notifications for chat rooms, dragged, snapped to a side, dismissed on the
// target at the bottom, and opening its room when tapped. It belongs to the
// signed-in user: a logout or an account switch drops it.
class FloatingChatBubbleController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasBubble READ hasBubble NOTIFY bubbleChanged)
    Q_PROPERTY(QString roomId READ roomId NOTIFY bubbleChanged)
    Q_PROPERTY(QString title READ title NOTIFY bubbleChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY bubbleChanged)
    Q_PROPERTY(int count READ count NOTIFY bubbleChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY bubbleChanged)
    Q_PROPERTY(bool chatHeadsEnabled READ chatHeadsEnabled NOTIFY settingsChanged)
    Q_PROPERTY(double posX READ posX WRITE setPosX NOTIFY positionChanged)
    Q_PROPERTY(double posY READ posY WRITE setPosY NOTIFY positionChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
    Q_PROPERTY(bool nearTarget READ nearTarget NOTIFY dragChanged)

public:
    static constexpr double kMeasure = 60;
    static constexpr double kDismissRadius = 110;

    explicit FloatingChatBubbleController(QObject* parent = nullptr);
    ~FloatingChatBubbleController() override;

    bool hasBubble() const { return bubble_.has_value(); }
    QString roomId() const { return bubble_ ? bubble_->roomId : QString(); }
    QString title() const { return bubble_ ? bubble_->title : QString(); }
    QString avatarUrl() const;
    int count() const { return bubble_ ? bubble_->count : 0; }
    // The number below 10, else "9+".
    QString countText() const;
    bool chatHeadsEnabled() const;
    double posX() const { return position_.x(); }
    double posY() const { return position_.y(); }
    void setPosX(double x);
    void setPosY(double y);
    bool dragging() const { return dragging_; }
    bool nearTarget() const { return near_; }

    // Takes an in-app item through the chat head's filters.
    void take(const core::InAppNotification& item);

    Q_INVOKABLE void dragStarted();
    Q_INVOKABLE void dragUpdated(double dx, double dy, double width, double height, double bottomInset);
    // Dismisses the chat head near the target, else asks for a snap to a side.
    Q_INVOKABLE void dragEnded(double width, double height, double topInset, double bottomInset);
    Q_INVOKABLE void dragCancelled();
    // Opens the chat head's room, post or the feed.
    Q_INVOKABLE void tapped(double width, double height);

    static QPointF dismissTargetCentre(double width, double height, double bottomInset);
    static bool isNearTarget(QPointF position, double width, double height, double bottomInset);
    // The nearer side edge at the same height, kept inside the resting area.
    static QPointF snapTarget(QPointF position, double width, double height, double topInset, double bottomInset);

Q_SIGNALS:
    void bubbleChanged();
    void settingsChanged();
    void positionChanged();
    void dragChanged();
    // Animate the chat head to this point.
    void snapRequested(double x, double y);
    // push: stack the location; else replace the current one.
    void navigate(const QString& location, bool push);

private:
    void drop();
    void followUser();
    void setDrag(bool dragging, bool near);

    std::optional<FloatingBubbleData> bubble_;
    QPointF position_{20, 160};
    bool dragging_ = false;
    bool near_ = false;
    std::optional<QString> userId_;
};

} // namespace tessaly::features::home
