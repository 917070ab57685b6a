/*
 * Runs the recovery key set-up as a chain of coroutines. start() first looks for a key left over
 * from an unfinished set-up, then asks whether the account may hold keys: if so the view is asked
 * for a replace dialog, otherwise generate() runs at once. The dialogs' answers and the retry
 * buttons lead back to generate(), which picks its call by forceReset_ and takes its password from
 * accountPassword_. After an await, members are touched only once a QPointer and mounted() show
 * that controller and view still exist.
 */
#include "features/security/screens/recovery_key_setup_controller.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/security/models/recovery_key_setup_failure.h"
#include "features/security/providers/e2ee_provider.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;

void RecoveryKeySetupController::setSavedConfirmed(bool confirmed)
{
    if (savedConfirmed_ == confirmed)
        return;
    savedConfirmed_ = confirmed;
    Q_EMIT changed();
}

void RecoveryKeySetupController::start()
{
    core::spawn(guardThenGenerate());
}

QCoro::Task<void> RecoveryKeySetupController::guardThenGenerate()
{
    QPointer<RecoveryKeySetupController> self(this);
    // A set-up this device made and the user has not saved the key of comes first.
    std::optional<QString> unsaved;
    try {
        unsaved = co_await e2ee().finishUnfinishedKeySetup();
    } catch (const std::exception&) {
        if (self && mounted())
            generationFailed();
        co_return;
    }
    if (!self || !mounted())
        co_return;
    if (unsaved) {
        // The left-over key is shown as if just generated, so confirmAndSave() and copyKey() work
        // on it and no second key is made.
        generatedKey_ = unsaved;
        generating_ = false;
        Q_EMIT changed();
        co_return;
    }
    const bool mayHaveKeys = co_await accountMayHaveExistingKeys();
    if (!self || !mounted())
        co_return;
    if (mayHaveKeys)
        co_await offerResetOrRestore();
    else
        co_await generate();
}

QCoro::Task<void> RecoveryKeySetupController::generate()
{
    QPointer<RecoveryKeySetupController> self(this);
    generating_ = true;
    inlineHint_.reset();
    Q_EMIT changed();
    // An empty password, such as a replace dialog answered with "", is passed on as nullopt, the
    // same as one never asked for.
    const std::optional<QString> password =
        accountPassword_ && !accountPassword_->isEmpty() ? accountPassword_ : std::nullopt;
    E2EENotifier& holder = e2ee();
    try {
        std::optional<QString> key;
        if (forceReset_)
            key = co_await holder.setupCrossSigning(password);
        else
            key = co_await holder.setupSecretStorageAndBackup(password);
        if (!self || !mounted())
            co_return;
        if (key) {
            generatedKey_ = key;
            generating_ = false;
            passwordRetryOffered_ = false;
            Q_EMIT changed();
            co_return;
        }
        // A call can also fail without throwing: key is then empty and the reason is read from the
        // holder's state.
        const RecoveryKeySetupFailure failure =
            classifyRecoveryKeySetupFailure(holder.state().error.value_or(QString()), forceReset_);
        generating_ = false;
        inlineHint_ = failure.inlineHint;
        passwordRetryOffered_ = failure.canRetryWithPassword;
        // This flag sends the next retry to the replace dialog and not into a second plain
        // attempt. With forceReset_ already set the user has agreed, so nothing is left to ask.
        if (failure.requiresForceReset && !forceReset_)
            existingKeysPending_ = true;
        Q_EMIT changed();
        showSnackBar(failure.snackBarMessage, Tone::error);
    } catch (const std::exception& error) {
        core::debugConsole(u"Recovery key generation failed: "_s + QString::fromUtf8(error.what()));
        if (self && mounted())
            generationFailed();
    }
}

void RecoveryKeySetupController::generationFailed()
{
    generating_ = false;
    Q_EMIT changed();
    // std::current_exception() is empty outside a handler, so this method must be called from
    // within a catch block.
    showSnackBar(u"Lỗi tạo khóa bảo mật: "_s + widgets::shownError(std::current_exception()), Tone::error);
}

QCoro::Task<void> RecoveryKeySetupController::offerResetOrRestore()
{
    QPointer<RecoveryKeySetupController> self(this);
    const bool sso = co_await signedInWithSso();
    if (self && mounted())
        Q_EMIT replaceDialogRequested(sso);
}

void RecoveryKeySetupController::answerReplaceDialog(const QVariant& password)
{
    if (!mounted())
        return;
    // Null means restore; an empty string is an answer too and starts the reset without a
    // password.
    if (password.isNull()) {
        Q_EMIT restoreRequested();
        return;
    }
    forceReset_ = true;
    existingKeysPending_ = false;
    accountPassword_ = password.toString();
    core::spawn(generate());
}

void RecoveryKeySetupController::retryGeneration()
{
    if (existingKeysPending_ && !forceReset_)
        core::spawn(offerResetOrRestore());
    else
        core::spawn(generate());
}

void RecoveryKeySetupController::promptPasswordAndRetryReset()
{
    if (existingKeysPending_ && !forceReset_) {
        core::spawn(offerResetOrRestore());
        return;
    }
    Q_EMIT passwordDialogRequested(accountPassword_.value_or(QString()));
}

void RecoveryKeySetupController::answerPasswordDialog(const QVariant& password)
{
    if (password.isNull() || !mounted())
        return;
    // forceReset_ stays as it was, so the new attempt takes the same branch in generate().
    accountPassword_ = password.toString();
    core::spawn(generate());
}

void RecoveryKeySetupController::confirmAndSave()
{
    if (!generatedKey_ || saving_)
        return;
    core::spawn(save(*generatedKey_));
}

QCoro::Task<void> RecoveryKeySetupController::save(QString key)
{
    QPointer<RecoveryKeySetupController> self(this);
    saving_ = true;
    Q_EMIT changed();
    E2EENotifier& holder = e2ee();
    try {
        co_await holder.storeRecoveryKey(key);
        // The holder was fetched before the await, so a stored key completes the set-up even when
        // the page has closed meanwhile.
        holder.completeSetup();
        if (self && mounted())
            Q_EMIT homeRequested();
    } catch (const std::exception&) {
        if (self && mounted())
            showSnackBar(u"Lỗi: "_s + widgets::shownError(std::current_exception()), Tone::error);
    }
    // Checked again because a homeRequested handler may have closed the page. After a failure
    // generatedKey_ is kept and saving_ clears, so the user can try again.
    if (!self || !mounted())
        co_return;
    saving_ = false;
    Q_EMIT changed();
}

void RecoveryKeySetupController::copyKey()
{
    if (!generatedKey_)
        return;
    copyToClipboard(*generatedKey_);
    showSnackBar(u"Đã sao chép khóa phục hồi"_s, Tone::success);
}

} // namespace tessaly::features::security
