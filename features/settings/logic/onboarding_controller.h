#pragma once

#include "features/settings/logic/account_screen_controller.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The onboarding screen's slides in the shown language, the language chip,
// the organisation's website (through the shared launcher) and the way on
// to sign-in.
class OnboardingController : public AccountScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageCodeChanged)
    Q_PROPERTY(QVariantList slides READ slides NOTIFY languageCodeChanged)
    Q_PROPERTY(QString languageChip READ languageChip NOTIFY languageCodeChanged)
    Q_PROPERTY(QString domain READ domain CONSTANT)

public:
    explicit OnboardingController(QObject* parent = nullptr) : AccountScreenController(parent) {}

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantList slides() const { return slides_; }
    QString languageChip() const;
    QString domain() const;

    // Marks onboarding as seen, then emits finished.
    Q_INVOKABLE void finish();
    // Opens https://<domain> in the external browser when the platform can.
    Q_INVOKABLE void openWebsite() const;

Q_SIGNALS:
    void languageCodeChanged();
    void finished();

private:
    QCoro::Task<void> markSeenAndFinish();

    QString languageCode_;
    QVariantList slides_;
    bool finishing_ = false;
};

} // namespace tessaly::features::settings
