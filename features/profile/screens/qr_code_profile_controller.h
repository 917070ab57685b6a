#pragma once

#include "features/profile/models/qr_profile_payload.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace tessaly::features::profile {

// The own QR code: who it names, which payload it holds, and copying and
// sharing that payload. The profile is looked up once; until it arrives, or
// when the lookup fails, the code is built from the fallback name.
class QrCodeProfileController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY textsChanged)
    // title and share, in the interface language.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY profileChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged)
    // As the profile holds it; empty until it arrived.
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY profileChanged)
    // "vCard" (at first) or "matrix".
    Q_PROPERTY(QString qrType READ qrType WRITE setQrType NOTIFY payloadChanged)
    Q_PROPERTY(QString payload READ payload NOTIFY payloadChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY payloadChanged)

public:
    // What the screen reads of the session; tests give their own.
    struct Session {
        // The current client's user id, none without one.
        std::function<std::optional<QString>()> userId;
        // The client exists and holds an access token.
        std::function<bool()> ready;
        std::function<QCoro::Task<platform::matrix::UserProfile>(QString)> lookup;
        // Calls back, while the context lives, whenever the session's state changes.
        std::function<void(QObject* context, std::function<void()> changed)> watch;
    };

    explicit QrCodeProfileController(QObject* parent = nullptr);

    // Empty functions restore the Matrix session.
    static void setSessionForTesting(Session session);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QVariantMap texts() const;
    QString userId() const;
    QString displayName() const;
    QString avatarUrl() const;
    QString qrType() const;
    void setQrType(const QString& type);
    QString payload() const;
    QString caption() const;

    Q_INVOKABLE void load();
    Q_INVOKABLE void copyUserId();
    Q_INVOKABLE void copyPayload();
    Q_INVOKABLE void share();

Q_SIGNALS:
    void textsChanged();
    void profileChanged();
    void payloadChanged();

private:
    QCoro::Task<void> loadProfile(QString userId);

    Session session_;
    QString languageCode_ = QStringLiteral("vi");
    std::optional<platform::matrix::UserProfile> profile_;
    QrCodeType type_ = QrCodeType::vCard;
};

} // namespace tessaly::features::profile
