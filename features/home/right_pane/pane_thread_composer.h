#pragma once

#include "core/rooms/media/media_send_intent.h"
#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/composer/text_editing_controller.h"
#include "platform/state/provider_container.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

class ComposerDraftSession;

// The reply composer of the desktop pane's open thread: the text with its
// draft bound per room and thread, the quoted message, one picked image,
// and the send with its local echo. A send belongs to the room, thread,
// composer generation and login it started in; anything that completes
// after one of them changed is dropped.
class PaneThreadComposer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of PaneThreads")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // senderName and text; empty without a quote.
    Q_PROPERTY(QVariantMap replyTarget READ replyTarget NOTIFY changed)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY changed)
    // The picked image as a data URL for its thumbnail, "" without one.
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)

public:
    // What the composer reads of the pane.
    struct Pane {
        std::function<QString()> roomId;
        // The open thread's room and root; "" for none.
        std::function<QString()> threadRoomId;
        std::function<QString()> threadRootId;
        std::function<std::vector<core::TimelineMessage>()> timeline;
        std::function<std::optional<core::TimelineMessage>(const QString& eventId)> findMessage;
    };
    struct PickedFile {
        QString path;
        QString name;
    };
    // Yields the chosen file, none when the user chose nothing.
    using ImagePicker = std::function<QCoro::Task<std::optional<PickedFile>>()>;

    static constexpr std::chrono::seconds kDraftWait{30};

    PaneThreadComposer(platform::ProviderContainer& providers, Pane pane, QObject* parent = nullptr);
    ~PaneThreadComposer() override;

    QString text() const { return text_.text(); }
    void setText(const QString& text);
    QVariantMap replyTarget() const;
    bool hasImage() const { return imageBytes_.has_value(); }
    QString imageSource() const;
    bool sending() const { return sending_; }
    int generation() const { return generation_; }
    ComposerDraftSession* draftSession() const { return draft_.get(); }
    TextEditingController& controller() { return text_; }
    void setImagePicker(ImagePicker picker) { picker_ = std::move(picker); }
    void setDraftWait(std::chrono::milliseconds wait) { draftWait_ = wait; }

    // Every change of the pane: binds the draft of the open thread when it has none.
    void bindDraft();
    // Another thread, the list again or another room: the draft is saved and let go, the rest emptied.
    void reset();

    // The quoted message of the hover toolbar and the menu; only one that may be replied to.
    Q_INVOKABLE void setReply(const QString& eventId);
    Q_INVOKABLE void clearReply();
    Q_INVOKABLE void clearImage();
    Q_INVOKABLE void appendEmoji(const QString& emoji);
    Q_INVOKABLE void pickImage();
    // The send button, the field's submit and Enter.
    Q_INVOKABLE void send();
    // A key went down in the field; true when the composer took it.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool composing);

Q_SIGNALS:
    void textChanged();
    void changed();
    void focusRequested();
    void snackBar(const QString& text, int durationMs);
    // 100 ms after a reply went out, the conversation scrolls to its end.
    void scrollToEndRequested();

private:
    struct SendRun;
    bool isCurrent(const SendRun& run) const;
    bool unchangedSince(const SendRun& run) const;
    void clearAfterSend();
    QCoro::Task<void> sendReply(QString rootId);
    QCoro::Task<void> pick(ImagePicker picker);
    std::optional<core::MediaSendIntent> captureIntent(const QString& roomId) const;
    bool intentIsCurrent(const core::MediaSendIntent& intent) const;

    platform::ProviderContainer& providers_;
    Pane pane_;
    ImagePicker picker_;
    std::chrono::milliseconds draftWait_ = kDraftWait;
    TextEditingController text_;
    std::unique_ptr<ComposerDraftSession> draft_;
    QString draftRoomId_;
    QString draftRootId_;
    int generation_ = 0;
    int edits_ = 0;
    std::optional<core::TimelineMessage> replyTarget_;
    bool sending_ = false;
    std::optional<QByteArray> imageBytes_;
    std::optional<core::MediaSendIntent> imageIntent_;
    QString imageName_;
    QString imageRoomId_;
};

} // namespace tessaly::features::chat
