/*
 * Asks the user to accept that a description goes to an outside image service, and can remember
 * the consent for each user. confirmIllustration first looks for a stored acknowledgement and
 * returns true at once if it finds one. Otherwise it shows a dialog, waits for its controller's
 * finished signal and returns the answer. If the dialog cannot open or closes unanswered, the
 * result is false.
 */
#include "features/ai/widgets/ai_third_party_notice.h"

#include "core/matrix/matrix_service.h"
#include "core/ai/ai_endpoint_settings.h"
#include "platform/matrix/matrix_client.h"
#include "platform/storage/preferences_store.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

namespace tessaly::features::ai {

AiThirdPartyNoticeController::AiThirdPartyNoticeController(QString body, QObject* parent)
    : QObject(parent), body_(std::move(body))
{
}

void AiThirdPartyNoticeController::setRemember(bool remember)
{
    if (remember_ == remember)
        return;
    remember_ = remember;
    Q_EMIT rememberChanged();
}

void AiThirdPartyNoticeController::finish(bool accepted)
{
    if (finished_)
        return;
    // Set before the signal, so a handler that calls finish again cannot send a second answer.
    finished_ = true;
    Q_EMIT finished(accepted);
}

QString AiThirdPartyNotice::ackKey(const QString& userKey)
{
    // The user's key is part of the name, so accounts sharing a device acknowledge separately. A
    // changed prefix would leave stored acknowledgements unfound and the question would be asked
    // again.
    return QStringLiteral("veska_ai_illustration_notice_ack_v1_") + userKey;
}

QString AiThirdPartyNotice::userKey()
{
    const platform::matrix::MatrixClient* client = core::MatrixService::instance().clientOrNull();
    // A missing client and a client without a user id both give an empty string, so they share the
    // "anonymous" acknowledgement.
    const std::string userId = client ? client->userId().value_or(std::string()) : std::string();
    return userId.empty() ? QStringLiteral("anonymous") : QString::fromStdString(userId);
}

QString AiThirdPartyNotice::serviceDomain()
{
    // Only the host is kept; scheme, port and path do not reach the dialog's text.
    return QUrl(core::AIEndpointSettings::textToImageBaseUrl()).host();
}

QString AiThirdPartyNotice::bodyText(const QString& domain)
{
    return QStringLiteral("Mô tả ảnh (hoặc nội dung bài viết nếu để trống) sẽ được AI chuyển thành câu lệnh tiếng Anh "
                          "rồi gửi tới dịch vụ tạo ảnh bên ngoài ")
        + domain
        + QStringLiteral(" — dịch vụ miễn phí của bên thứ ba, không thuộc Orvex. Không đưa thông tin nội bộ hay dữ "
                         "liệu cá nhân vào mô tả.");
}

QCoro::Task<bool> AiThirdPartyNotice::confirmIllustration(QQuickItem* context)
{
    // The key is fixed before the wait, so an account change while the dialog is open does not
    // move the consent to another user.
    const QString key = ackKey(userKey());
    if (platform::PreferencesStore::instance().getBool(key).value_or(false))
        co_return true;
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    if (!engine || !context->window())
        co_return false;
    auto* controller = new AiThirdPartyNoticeController(bodyText(serviceDomain()));
    QQmlComponent component(engine,
                            QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/Ai/widgets/AiThirdPartyNoticeDialog.qml")));
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("parent"), QVariant::fromValue(context->window()->contentItem())},
         {QStringLiteral("controller"), QVariant::fromValue(controller)}});
    if (!dialog) {
        qWarning().noquote() << component.errorString();
        // Nothing owns the controller yet, as it only gets the dialog as its parent further down.
        delete controller;
        co_return false;
    }
    // It goes with its caller, which closes it with no answer.
    dialog->setParent(context);
    controller->setParent(dialog);
    const QPointer<QObject> shown(dialog);
    const QPointer<AiThirdPartyNoticeController> alive(controller);
    // No value here means that no answer came, which counts as a refusal below.
    const std::optional<bool> accepted = co_await qCoro(controller, &AiThirdPartyNoticeController::finished);
    const bool remember = alive && alive->remember();
    if (shown)
        shown->deleteLater();
    // A tick with a refusal is not stored, so the next call asks again.
    if (accepted.value_or(false) && remember) {
        platform::PreferencesStore& preferences = platform::PreferencesStore::instance();
        preferences.setBool(key, true);
        preferences.sync();
    }
    co_return accepted.value_or(false);
}

} // namespace tessaly::features::ai
