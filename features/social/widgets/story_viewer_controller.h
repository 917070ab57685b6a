#pragma once

#include "core/social/records/story_item.h"
#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessaly::core {
class FeedNotifier;
}

namespace tessaly::features::social {

// The story viewer's playback: its own copy of one author's stories, the
// story shown and its progress in 50 ms ticks of the view's timer, the
// pause, the reply, the reactions and the deletion of own stories.
class StoryViewerController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY storiesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY storiesChanged)
    // A story row of the story shown; empty without one.
    Q_PROPERTY(QVariantMap current READ current NOTIFY storiesChanged)
    // The age in Vietnamese, " • Tin ", the position and the count.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY storiesChanged)
    Q_PROPERTY(bool showsReplyBar READ showsReplyBar NOTIFY storiesChanged)
    Q_PROPERTY(bool authorOpens READ authorOpens NOTIFY storiesChanged)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY storiesChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY playbackChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY playbackChanged)
    Q_PROPERTY(bool replyFocused READ replyFocused WRITE setReplyFocused NOTIFY playbackChanged)
    Q_PROPERTY(QString floatingReaction READ floatingReaction NOTIFY playbackChanged)

public:
    static constexpr int kTickMs = 50;
    static constexpr int kPictureMs = 6000;
    static constexpr int kVideoMs = 15000;

    explicit StoryViewerController(QObject* parent = nullptr);
    StoryViewerController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int count() const { return int(items_.size()); }
    int currentIndex() const { return index_; }
    QVariantMap current() const;
    QString subtitle() const;
    bool showsReplyBar() const;
    bool authorOpens() const;
    int durationMs() const;
    double progress() const { return durationMs() > 0 ? double(elapsedMs_) / durationMs() : 0; }
    bool paused() const { return paused_; }
    bool sending() const { return sending_; }
    bool replyFocused() const { return replyFocused_; }
    // Focus decides the pause, whatever the button did before.
    void setReplyFocused(bool focused);
    QString floatingReaction() const { return floatingReaction_; }

    // Copies the feed's stories of these ids, in this order, from the first.
    Q_INVOKABLE void open(const QStringList& storyIds);
    Q_INVOKABLE void close();
    // One 50 ms step of the timer; nothing moves while paused or sending.
    Q_INVOKABLE void tick();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void react(const QString& emoji);
    Q_INVOKABLE void clearReaction();
    Q_INVOKABLE void sendReply(const QString& text);
    Q_INVOKABLE void deleteCurrent();

Q_SIGNALS:
    void storiesChanged();
    void progressChanged();
    void playbackChanged();
    void closeRequested();
    void replySent();

private:
    core::FeedNotifier& feed() const;
    const core::StoryItem* story() const;
    void restart();
    QCoro::Task<void> runReply(core::StoryItem story, QString text);
    QCoro::Task<void> runDelete(QString storyId);

    std::vector<core::StoryItem> items_;
    int index_ = 0;
    int elapsedMs_ = 0;
    bool paused_ = false;
    bool sending_ = false;
    bool replyFocused_ = false;
    QString floatingReaction_;
};

} // namespace tessaly::features::social
