#pragma once

#include "core/veska/matrix_poll.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// One poll message of the timeline: the poll as the room service projects
// it, the user's local selection, the vote and the creator's close.
class PollCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId MEMBER roomId_ NOTIFY roomIdChanged)
    Q_PROPERTY(QString eventId MEMBER eventId_ NOTIFY roomIdChanged)
    // The projected poll's JSON; every projection gives a new one.
    Q_PROPERTY(QString pollJson READ pollJson WRITE setPollJson NOTIFY changed)
    Q_PROPERTY(QString question READ question NOTIFY changed)
    Q_PROPERTY(bool closed READ closed NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    Q_PROPERTY(bool anonymous READ anonymous NOTIFY changed)
    Q_PROPERTY(bool canClose READ canClose NOTIFY changed)
    Q_PROPERTY(bool multipleChoice READ multipleChoice NOTIFY changed)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY changed)
    Q_PROPERTY(QString countLine READ countLine NOTIFY changed)
    // Each: id, text, votes, share (0..1), selected.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY changed)
    Q_PROPERTY(bool voting READ voting NOTIFY changed)
    // spinner, label, enabled, withdraw.
    Q_PROPERTY(QVariantMap voteButton READ voteButton NOTIFY changed)
    // Each: text, votesLabel, names (empty for an anonymous poll).
    Q_PROPERTY(QVariantList voterLines READ voterLines NOTIFY changed)
    Q_PROPERTY(int totalVoters READ totalVoters NOTIFY changed)

public:
    static constexpr int collapsedRows = 4;

    explicit PollCardController(QObject* parent = nullptr);
    PollCardController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString pollJson() const { return pollJson_; }
    void setPollJson(const QString& json);
    QString question() const { return poll_.question; }
    bool closed() const { return poll_.isClosed; }
    bool expired() const;
    bool anonymous() const { return poll_.isAnonymous; }
    bool canClose() const;
    bool multipleChoice() const { return poll_.maxSelections >= 2; }
    QString metaLine() const;
    QString countLine() const;
    QVariantList options() const;
    bool expanded() const { return expanded_; }
    int hiddenCount() const;
    bool voting() const { return voting_; }
    QVariantMap voteButton() const;
    QVariantList voterLines() const;
    int totalVoters() const { return poll_.totalVoters(); }
    QStringList selection() const { return selection_; }

    Q_INVOKABLE void tapOption(const QString& optionId);
    // The multiple-choice button; an empty selection withdraws the vote.
    Q_INVOKABLE void submitVote();
    Q_INVOKABLE void toggleExpanded();
    // After the creator confirmed.
    Q_INVOKABLE void closePoll();

Q_SIGNALS:
    void roomIdChanged();
    void changed();
    // tone: "plain", "success", "error", "info" or "neutral".
    void feedback(const QString& text, int durationMs, const QString& tone);

private:
    QString userId() const;
    void sendVote(bool allowEmpty);

    platform::ProviderContainer& providers_;
    platform::Subscription userSubscription_;
    QString roomId_;
    QString eventId_;
    QString pollJson_;
    core::MatrixPoll poll_;
    QStringList selection_;
    bool expanded_ = false;
    bool voting_ = false;
};

} // namespace tessaly::features::chat
