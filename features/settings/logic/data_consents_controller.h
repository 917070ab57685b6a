#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessaly::core {
struct FaceTagState;
}

namespace tessaly::features::settings {

// What the data and consents page shows of the face tagging consent, and its
// two actions: clearing the one-time AI consents and opening the legal pages.
class DataConsentsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool consentOn READ consentOn NOTIFY changed)
    Q_PROPERTY(int templateCount READ templateCount NOTIFY changed)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed)
    Q_PROPERTY(QString mainButtonText READ mainButtonText NOTIFY changed)
    Q_PROPERTY(QString consentDocument READ consentDocument CONSTANT)

public:
    explicit DataConsentsController(QObject* parent = nullptr);

    bool consentOn() const { return consentOn_; }
    int templateCount() const { return templateCount_; }
    QString bannerTitle() const;
    QString bannerText() const;
    QString pillText() const;
    QString mainButtonText() const;
    QString consentDocument() const;

    // Forgets every one-time AI consent of the process; the snack bar's text.
    Q_INVOKABLE QString revokeAiConsents();
    // The legal pages in the external browser; nothing is said when they do not open.
    Q_INVOKABLE void openPrivacyPolicy();
    Q_INVOKABLE void openTerms();

Q_SIGNALS:
    void changed();

private:
    void read();
    void show(const core::FaceTagState& state);

    platform::ProviderContainer* providers_ = nullptr;
    std::vector<platform::Subscription> subscriptions_;
    bool consentOn_ = false;
    int templateCount_ = 0;
    QString expiry_;
};

} // namespace tessaly::features::settings
