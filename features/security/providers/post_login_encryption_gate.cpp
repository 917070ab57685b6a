/*
 * After login, finds out what the encryption check requires, asks the user where a choice is
 * needed and opens the matching screen. runPostLoginEncryptionGate runs the check within a time
 * limit, then promptFor hands the requirement to one of the small coroutines, whose outcome is
 * returned unchanged. The host is held by reference across the waits, so it must outlive the whole
 * run. mounted() is asked after the check and after a dialog, before the host shows or opens
 * anything more.
 */
#include "features/security/providers/post_login_encryption_gate.h"

#include "core/services/app_log_service.h"
#include "core/utils/with_timeout.h"

#include <memory>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;
using core::EncryptionGateRequirement;

namespace {

const QString kGateTag = u"E2EE-GATE"_s;

QString requirementText(EncryptionGateRequirement requirement)
{
    switch (requirement) {
    case EncryptionGateRequirement::alreadyUnlocked:
        return u"EncryptionGateRequirement.alreadyUnlocked"_s;
    case EncryptionGateRequirement::needsRestore:
        return u"EncryptionGateRequirement.needsRestore"_s;
    case EncryptionGateRequirement::needsSetup:
        return u"EncryptionGateRequirement.needsSetup"_s;
    case EncryptionGateRequirement::needsKeySaved:
        return u"EncryptionGateRequirement.needsKeySaved"_s;
    }
    return {};
}

// The result goes through shared storage because the limited task returns void. Both parameters
// live in the coroutine's frame, so a read that outlasts the limit still has its callable and
// somewhere to write.
QCoro::Task<void> readRequirement(EncryptionGateCheck check, std::shared_ptr<EncryptionGateRequirement> requirement)
{
    *requirement = co_await check();
}

QCoro::Task<EncryptionGateOutcome> promptSetupNew(EncryptionGateHost& host)
{
    const std::optional<int> choice = co_await host.prompt(EncryptionGatePrompt::setupNew);
    if (!host.mounted())
        co_return EncryptionGateOutcome::skipped;
    // A dialog closed without a choice gives an empty optional, which differs from setUp (1) just
    // as later (0) does, so both end as postponed.
    if (choice != gate_choice::setUp)
        co_return EncryptionGateOutcome::postponed;
    host.push(u"/recovery-key-setup"_s);
    co_return EncryptionGateOutcome::navigated;
}

QCoro::Task<EncryptionGateOutcome> promptRestoreExisting(EncryptionGateHost& host)
{
    const std::optional<int> choice = co_await host.prompt(EncryptionGatePrompt::restoreExisting);
    if (!host.mounted())
        co_return EncryptionGateOutcome::skipped;
    // An empty choice becomes later (0), which has no case and falls to postponed. The value 1
    // means restore here but setUp in the other dialog, so a number can be read only beside its
    // own prompt.
    switch (choice.value_or(gate_choice::later)) {
    case gate_choice::createNewKeys:
        host.push(u"/recovery-key-setup"_s);
        co_return EncryptionGateOutcome::navigated;
    case gate_choice::verifyOtherDevice:
        host.push(u"/recovery-key-restore?tab=devices"_s);
        co_return EncryptionGateOutcome::navigated;
    case gate_choice::restore:
        host.push(u"/recovery-key-restore"_s);
        co_return EncryptionGateOutcome::navigated;
    default:
        co_return EncryptionGateOutcome::postponed;
    }
}

QCoro::Task<EncryptionGateOutcome> nothingToShow()
{
    co_return EncryptionGateOutcome::skipped;
}

// The set-up screen shows the unsaved key again; no question comes first.
QCoro::Task<EncryptionGateOutcome> showUnsavedKey(EncryptionGateHost& host)
{
    host.push(u"/recovery-key-setup"_s);
    co_return EncryptionGateOutcome::navigated;
}

QCoro::Task<EncryptionGateOutcome> promptFor(EncryptionGateHost& host, EncryptionGateRequirement requirement)
{
    if (requirement == EncryptionGateRequirement::needsRestore)
        return promptRestoreExisting(host);
    if (requirement == EncryptionGateRequirement::needsSetup)
        return promptSetupNew(host);
    if (requirement == EncryptionGateRequirement::needsKeySaved)
        return showUnsavedKey(host);
    // alreadyUnlocked ends here, with no dialog and no screen.
    return nothingToShow();
}

// The requirement, or none when the check failed or took longer than the limit.
QCoro::Task<std::optional<EncryptionGateRequirement>> checkWithin(EncryptionGateCheck check,
                                                                 std::chrono::milliseconds limit)
{
    auto requirement = std::make_shared<EncryptionGateRequirement>();
    try {
        // The lambda is no coroutine itself: it passes copies on to readRequirement, so the
        // running read does not depend on the lambda's captures.
        std::function<QCoro::Task<void>()> read = [check, requirement] { return readRequirement(check, requirement); };
        co_await core::awaitWithin(std::move(read), limit);
    } catch (const std::exception& error) {
        core::AppLogService::warn(u"Cổng mã hoá: không kiểm tra được trạng thái ("_s + QString::fromUtf8(error.what()) +
                                      u")"_s,
                                  kGateTag);
        co_return std::nullopt;
    }
    // Until the read has finished, the storage holds just its zero-initialised value, so a timeout
    // has to arrive as an exception and not get this far.
    co_return *requirement;
}

} // namespace

QCoro::Task<EncryptionGateOutcome> runPostLoginEncryptionGate(EncryptionGateHost& host, EncryptionGateCheck check,
                                                              std::chrono::milliseconds limit)
{
    const std::optional<EncryptionGateRequirement> requirement = co_await checkWithin(std::move(check), limit);
    // A failed check is not taken for an unlocked account: it has its own outcome, and nothing is
    // shown.
    if (!requirement)
        co_return EncryptionGateOutcome::undetermined;
    core::AppLogService::info(u"Cổng mã hoá: requirement = "_s + requirementText(*requirement), kGateTag);
    if (!host.mounted()) {
        core::AppLogService::warn(u"Cổng mã hoá: context đã bị gỡ, không hiển thị được hộp thoại"_s, kGateTag);
        co_return EncryptionGateOutcome::skipped;
    }
    const EncryptionGateOutcome outcome = co_await promptFor(host, *requirement);
    co_return outcome;
}

} // namespace tessaly::features::security
