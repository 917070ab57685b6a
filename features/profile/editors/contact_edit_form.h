#pragma once

#include "features/profile/editors/profile_writer.h"
#include "shared/widgets/contacts/multi_value_input_group.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::profile {

// What both profile editors hold while open: the name and identity texts, the
// three multi-valued contact fields and the save that writes them. Each
// editor adds its own rules.
class ContactEditForm : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString displayName MEMBER displayName_ NOTIFY changed)
    Q_PROPERTY(QString fullName MEMBER fullName_ NOTIFY changed)
    Q_PROPERTY(QString employeeCode MEMBER employeeCode_ NOTIFY changed)
    Q_PROPERTY(QString companyName MEMBER companyName_ NOTIFY changed)
    Q_PROPERTY(QString department MEMBER department_ NOTIFY changed)
    Q_PROPERTY(QString jobTitle MEMBER jobTitle_ NOTIFY changed)
    Q_PROPERTY(QString birthday MEMBER birthday_ NOTIFY changed)
    Q_PROPERTY(QString website MEMBER website_ NOTIFY changed)
    Q_PROPERTY(tessaly::widgets::MultiValueInputGroup* phones READ phones CONSTANT)
    Q_PROPERTY(tessaly::widgets::MultiValueInputGroup* emails READ emails CONSTANT)
    Q_PROPERTY(tessaly::widgets::MultiValueInputGroup* addresses READ addresses CONSTANT)
    // "name - code - department" of the trimmed texts.
    Q_PROPERTY(QString composedName READ composedName NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit ContactEditForm(QObject* parent = nullptr);

    widgets::MultiValueInputGroup* phones() { return &phones_; }
    widgets::MultiValueInputGroup* emails() { return &emails_; }
    widgets::MultiValueInputGroup* addresses() { return &addresses_; }
    QString composedName() const;
    bool saving() const { return saving_; }

Q_SIGNALS:
    void changed();
    void savingChanged();
    // Everything was written under that display name.
    void saved(const QString& name);
    void saveFailed(const QString& error);

protected:
    struct SavePlan {
        QString name;
        QString fullName;
        // Written into the social profile and the record when set; no bio keeps the stored one.
        std::optional<QString> bio;
    };

    // The identity texts and the contact fields as stored.
    struct Start {
        QString fullName;
        QString employeeCode;
        QString companyName;
        QString department;
        QString jobTitle;
        QString birthday;
        QString website;
        QString phone;
        QString email;
        QString address;
    };
    void start(const QString& displayName, const Start& values);

    // Writes the display name, the social profile, the bio, the metadata
    // record and raises the own profile's revision, in that order; once at a time.
    void save(SavePlan plan);

    std::shared_ptr<ProfileWriter> writer_;
    QString displayName_;
    QString fullName_;
    QString employeeCode_;
    QString companyName_;
    QString department_;
    QString jobTitle_;
    QString birthday_;
    QString website_;
    widgets::MultiValueInputGroup phones_;
    widgets::MultiValueInputGroup emails_;
    widgets::MultiValueInputGroup addresses_;

private:
    QCoro::Task<void> write(SavePlan plan);
    void setSaving(bool saving);

    bool saving_ = false;
};

} // namespace tessaly::features::profile
