#pragma once

#include "core/services/app_update_state.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::home {

// The platform's texts of the update prompt in one language.
struct AppUpdatePromptLabels {
    QString cardTitlePrefix;
    QString later;
    QString download;
    QString cardSubtitle;
};

// What the update prompt draws, decided from the update service's state, the
// call state and the session; the service does the rest.
class AppUpdatePromptController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The active label set's language; Vietnamese when empty.
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    // Announced only when they change: the card is keyed by its build.
    Q_PROPERTY(Prompt prompt READ prompt NOTIFY promptChanged)
    Q_PROPERTY(QString cardKey READ cardKey NOTIFY promptChanged)
    Q_PROPERTY(QString buildLabel READ buildLabel NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(bool notesExpanded READ notesExpanded NOTIFY changed)
    Q_PROPERTY(bool notesToggleShown READ notesToggleShown NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool applying READ applying NOTIFY changed)
    Q_PROPERTY(QString modalMessage READ modalMessage NOTIFY changed)
    Q_PROPERTY(QString modalNotesTitle READ modalNotesTitle NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QString laterLabel READ laterLabel NOTIFY changed)
    Q_PROPERTY(QString downloadLabel READ downloadLabel NOTIFY changed)
    Q_PROPERTY(QString cardSubtitle READ cardSubtitle NOTIFY changed)

public:
    // Capitalised: QML reads enumerators only when they are.
    enum class Prompt { None, Card, Modal };
    Q_ENUM(Prompt)

    explicit AppUpdatePromptController(QObject* parent = nullptr);

    static Prompt decide(const core::AppUpdateState& state, const QDateTime& now, bool inCall);
    static bool notesNeedToggle(const QString& trimmedNotes);
    static AppUpdatePromptLabels labelsFor(const QString& languageCode);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    Prompt prompt() const { return prompt_; }
    QString cardKey() const;
    QString buildLabel() const;
    QString notes() const;
    bool notesExpanded() const { return expanded_; }
    bool notesToggleShown() const { return notesNeedToggle(notes()); }
    QString errorMessage() const { return state_.errorMessage.value_or(QString()); }
    bool applying() const { return state_.isApplying; }
    QString modalMessage() const;
    QString modalNotesTitle() const;
    QString cardTitle() const;
    QString laterLabel() const { return labels().later; }
    QString downloadLabel() const { return labels().download; }
    QString cardSubtitle() const { return labels().cardSubtitle; }

    // Called once the overlay has drawn its first frame.
    Q_INVOKABLE void startMonitoring();
    Q_INVOKABLE void snooze();
    Q_INVOKABLE void applyUpdate();
    Q_INVOKABLE void toggleNotes();

Q_SIGNALS:
    void changed();
    void promptChanged();
    void languageCodeChanged();

private:
    void refresh();
    bool inCall() const;
    AppUpdatePromptLabels labels() const { return labelsFor(languageCode_); }

    platform::ProviderContainer* providers_;
    platform::Subscription updateSubscription_;
    platform::Subscription callSubscription_;
    platform::Subscription sessionSubscription_;
    core::AppUpdateState state_;
    Prompt prompt_ = Prompt::None;
    QString languageCode_;
    // The release whose notes are shown; a new one starts collapsed.
    std::optional<qint64> notesBuild_;
    bool expanded_ = false;
};

} // namespace tessaly::features::home
