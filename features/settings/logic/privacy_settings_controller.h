#pragma once

#include "features/settings/logic/read_receipt_setting.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::features::settings {

// The privacy page's two switches: public read receipts and whether
// colleagues see the user's birthday.
class PrivacySettingsController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::features::settings::ReadReceiptSetting* readReceipts READ readReceipts CONSTANT)
    Q_PROPERTY(bool showBirthday READ showBirthday NOTIFY birthdayChanged)
    // True while a birthday change is being published.
    Q_PROPERTY(bool birthdaySaving READ birthdaySaving NOTIFY birthdayChanged)

public:
    // Publishes whether the birthday is hidden; raises when that failed.
    using BirthdayPublisher = std::function<QCoro::Task<void>(bool hidden)>;

    explicit PrivacySettingsController(QObject* parent = nullptr);
    ~PrivacySettingsController() override;

    // Tests make the publish fail or wait; an empty one restores the social service's.
    static void setBirthdayPublisherForTesting(BirthdayPublisher publisher);

    ReadReceiptSetting* readReceipts() { return &readReceipts_; }
    bool showBirthday() const { return showBirthday_; }
    bool birthdaySaving() const { return birthdaySaving_; }

    // Nothing while a change is being published.
    Q_INVOKABLE void setShowMyBirthday(bool show);

Q_SIGNALS:
    void birthdayChanged();
    // The choice could not be stored; the switch already shows the value before.
    void birthdayChoiceFailed();

private:
    QCoro::Task<void> publishBirthday(bool show);

    ReadReceiptSetting readReceipts_;
    bool showBirthday_ = true;
    bool birthdaySaving_ = false;
    // Cleared on destruction, so a late publish leaves the page alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessaly::features::settings
