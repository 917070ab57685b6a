/*
 * Loads the stored recovery key once asked, then serves it to the copy and share actions, which do
 * nothing while there is no key. Sharing takes two steps: a request for confirmation, then the
 * share itself, which goes to a test sink if one is set and otherwise to the clipboard and a file.
 * The sink and the file dialog are static and shared by all instances.
 */
#include "features/security/screens/recovery_key_display_controller.h"

#include "core/security/matrix_crypto_service.h"
#include "core/services/guarded_zone.h"
#include "platform/plugins/file_selector_plugin.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;

namespace {

// An empty std::function tests as false, which is how confirmShare knows to take the desktop path.
RecoveryKeyDisplayController::ShareSink& testShareSink()
{
    static RecoveryKeyDisplayController::ShareSink sink;
    return sink;
}

plugins::FileSelectorPlugin*& recoveryKeyFiles()
{
    static plugins::FileSelectorPlugin* files = nullptr;
    return files;
}

} // namespace

const QString RecoveryKeyDisplayController::kMask = u"••••-••••-••••-••••-••••-••••-••••-••••"_s;
const QString RecoveryKeyDisplayController::kShareSubject = u"Tessaly E2EE Recovery Key"_s;

QString RecoveryKeyDisplayController::shareText(const QString& key)
{
    return u"Khóa khôi phục Tessaly@Orvex của tôi:\n"_s + key + u"\n\n(Lưu trữ an toàn, không chia sẻ cho người khác)"_s;
}

void RecoveryKeyDisplayController::setShareSinkForTesting(ShareSink sink)
{
    testShareSink() = std::move(sink);
}

void RecoveryKeyDisplayController::setFileSelector(plugins::FileSelectorPlugin* files)
{
    recoveryKeyFiles() = files;
}

void RecoveryKeyDisplayController::load()
{
    core::spawn(readKey());
}

QCoro::Task<void> RecoveryKeyDisplayController::readKey()
{
    QPointer<RecoveryKeyDisplayController> self(this);
    try {
        auto key = co_await core::MatrixCryptoService::instance().getRecoveryKey();
        if (!self)
            co_return;
        key_ = std::move(key);
        loading_ = false;
        Q_EMIT changed();
    } catch (const std::exception&) {
        if (!self)
            co_return;
        loading_ = false;
        Q_EMIT changed();
        // The members are updated and signalled even without a view; just the snack bar depends on
        // one.
        if (view())
            showSnackBar(u"Lỗi tải mã khôi phục: "_s + widgets::shownError(std::current_exception()), Tone::error);
    }
}

void RecoveryKeyDisplayController::toggleKeyVisibility()
{
    keyVisible_ = !keyVisible_;
    Q_EMIT changed();
}

void RecoveryKeyDisplayController::copy()
{
    if (!key_)
        return;
    copyToClipboard(*key_);
    copied_ = true;
    Q_EMIT changed();
    showSnackBar(u"Đã sao chép khóa khôi phục vào bộ nhớ tạm"_s, Tone::plain, std::chrono::seconds(2));
    // Each copy has its own reset: a second copy does not extend the first.
    QTimer::singleShot(3000, this, [this] {
        copied_ = false;
        Q_EMIT changed();
    });
}

void RecoveryKeyDisplayController::share()
{
    if (key_)
        Q_EMIT shareConfirmationRequested();
}

void RecoveryKeyDisplayController::confirmShare()
{
    if (!key_ || !view())
        return;
    const QString text = shareText(*key_);
    if (const ShareSink& sink = testShareSink())
        sink(text, kShareSubject);
    else
        shareOnDesktop(text);
}

void RecoveryKeyDisplayController::shareOnDesktop(const QString& text)
{
    // The clipboard comes before the dialog, so the text is already there when the user cancels or
    // no dialog is set.
    copyToClipboard(text);
    showSnackBar(u"Đã sao chép khóa khôi phục vào bộ nhớ tạm"_s, Tone::plain, std::chrono::seconds(2));
    auto* files = recoveryKeyFiles();
    const std::optional<QString> path =
        files ? files->saveFile(kShareSubject, u"recovery-key.txt"_s) : std::optional<QString>();
    if (!path)
        return;
    QFile out(*path);
    // Only the user may read the file with the key.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || out.write(text.toUtf8()) < 0 ||
        !out.flush()) {
        showSnackBar(u"Lỗi: "_s + out.errorString(), Tone::error);
        return;
    }
    showSnackBar(u"Đã lưu khóa khôi phục vào tệp"_s, Tone::success);
}

} // namespace tessaly::features::security
