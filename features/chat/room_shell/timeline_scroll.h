#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

class ChatDetailController;

// Where the room screen's list stands: paging older history near its oldest
// end, newer rows read back near its newest one, away from the newest end
// with the count of messages that arrived meanwhile, and the offset the room
// was left at, kept for the process.
class TimelineScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scroll state of a ChatDetailController.")
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY loadingOlderChanged)
    Q_PROPERTY(bool isAwayFromLatest READ isAwayFromLatest NOTIFY awayChanged)
    Q_PROPERTY(int unseenNewCount READ unseenNewCount NOTIFY awayChanged)
    Q_PROPERTY(QString jumpChipText READ jumpChipText NOTIFY awayChanged)
    // The offset from the newest end the room was left at; -1 for none.
    Q_PROPERTY(double restoreOffset READ restoreOffset NOTIFY restoreOffsetChanged)

public:
    static constexpr double kAwayDistance = 160;
    static constexpr double kOlderPageDistance = 150;
    // While the user moves the list towards its oldest end, older history is asked
    // for this far ahead, as far as rows are prepared beyond the viewport:
    // the page is there before a turning wheel reaches the top.
    static constexpr double kOlderPageAheadDistance = 1800;
    // Newer rows that older pages pushed out come back this far from the
    // list's newest end, before its last row is in view, so that what is
    // shown stays in place.
    static constexpr double kNewerPageDistance = 1800;
    // Offsets at or below this are kept as -1: the list sat at the newest end.
    static constexpr double kSavedOffsetMin = 80;

    explicit TimelineScroll(ChatDetailController& screen);

    bool isLoadingOlder() const { return loadingOlder_; }
    bool isAwayFromLatest() const { return away_; }
    int unseenNewCount() const { return unseenNewCount_; }
    QString jumpChipText() const;
    double restoreOffset() const { return restoreOffset_; }
    // Room id → the offset its screen was left at, for every screen of the process.
    static QHash<QString, double>& savedScrollOffsets();

    // Pages older history once; a second call meanwhile does nothing.
    Q_INVOKABLE void loadOlderMessages();
    // The list's offset from its newest end and its largest offset; moving
    // while the user moves it.
    Q_INVOKABLE void viewScrolled(double offset, double maxOffset, bool moving);
    // The view moved the list back to restoreOffset (or gave up).
    Q_INVOKABLE void scrollRestored();
    // The view came within 1 px of the newest end.
    Q_INVOKABLE void jumpToNewest();

    // Whether a list scrolled to the offset from its newest end, from the
    // previous one, is near enough its oldest end to ask for a page. A page
    // is asked for ahead only while the user moves the list that way: a row
    // arriving at the newest end moves the offset too.
    static bool nearOlderPage(double offset, double previousOffset, double maxOffset, bool moving);
    // The list sits at its newest end.
    bool atNewest() const { return lastOffset_ <= 1; }
    // Rows read back from the store are arriving, not new messages.
    bool readingBack() const { return readingBack_; }
    // The room's timeline holds older messages only; the newest are in the store.
    bool newestOutOfList() const;
    // Reads the newer page or the newest messages back; what it adds is no news.
    void bringBackNewer(bool newest);
    // New messages reached the list: shown at once at the newest end, else counted.
    void messagesArrived(int count);
    // Keeps the offset the room's screen is left at, once the view reported one.
    void saveOffset(const QString& roomId);
    // The room shown now: its saved offset to restore, and no news yet.
    void enterRoom();

Q_SIGNALS:
    void loadingOlderChanged();
    void awayChanged();
    void restoreOffsetChanged();
    // Animated for the jump button, at once when new messages arrive at the end.
    void toNewestRequested(bool animated);

private:
    void setLoadingOlder(bool loading);
    void setAway(bool away, int unseen);

    ChatDetailController& screen_;
    // After paging, once the rows scrolled past are gone.
    QTimer memoryRelease_;
    bool loadingOlder_ = false;
    bool away_ = false;
    int unseenNewCount_ = 0;
    double lastOffset_ = 0;
    bool readingBack_ = false;
    // The view reported an offset for the room shown.
    bool offsetReported_ = false;
    double restoreOffset_ = -1;
};

} // namespace tessaly::features::chat
