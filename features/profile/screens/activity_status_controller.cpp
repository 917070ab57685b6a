/*
 * Keeps the state of the activity status screen and turns it into localized values for QML. load
 * and select start coroutines on the source, which write their outcome into the members and emit
 * changed, the one signal that all properties share. A choice is shown at once and saved
 * afterwards. Each coroutine checks that the controller still exists after it resumes, because the
 * screen can close while a request is pending.
 */
#include "features/profile/screens/activity_status_controller.h"

#include "core/l10n/localized_labels.h"

#include <QColor>
#include <QPointer>
#include <array>

namespace tessaly::features::profile {
namespace {

using core::ActivityStatusKind;
using core::ActivityStatusSelection;

// vi, en, km, zh
const core::LocalizedLabel kActivityStatusLabels[] = {
    {"title", {"Trạng thái hoạt động", "Activity status", "ស្ថានភាពសកម្មភាព", "活动状态"}},
    {"heading", {"Trạng thái hiện tại", "Current status", "ស្ថានភាពបច្ចុប្បន្ន", "当前状态"}},
    {"online", {"Trực tuyến", "Online", "លើបណ្ដាញ", "在线"}},
    {"busy", {"Bận", "Busy", "រវល់", "忙碌"}},
    {"away", {"Vắng mặt", "Away", "មិននៅ", "离开"}},
    {"hidden", {"Ẩn", "Hidden", "លាក់ខ្លួន", "隐身"}},
    {"retry", {"Thử lại", "Retry", "ព្យាយាមម្តងទៀត", "重试"}},
    {"loadFailed",
     {"Không thể tải trạng thái hoạt động. Vui lòng thử lại.", "Could not load the activity status. Please try again.",
      "មិនអាចផ្ទុកស្ថានភាពសកម្មភាពបានទេ។ សូមព្យាយាមម្តងទៀត។", "无法加载活动状态，请重试。"}},
    {"saveFailed",
     {"Không thể cập nhật trạng thái hoạt động. Vui lòng thử lại.",
      "Could not update the activity status. Please try again.",
      "មិនអាចធ្វើបច្ចុប្បន្នភាពស្ថានភាពសកម្មភាពបានទេ។ សូមព្យាយាមម្តងទៀត។", "无法更新活动状态，请重试。"}},
};

struct Option {
    ActivityStatusKind kind;
    const char* name;
    QRgb colour;
};

// The order here is the order on screen. Each name does three jobs: it is the value QML passes to
// select, the key of the label in kActivityStatusLabels and the end of the row's key, so renaming
// one means changing both tables. Colours are alpha, red, green, blue, so 0xFF22C55E is opaque
// with red 0x22.
constexpr std::array<Option, 4> kOptions{{
    {ActivityStatusKind::online, "online", 0xFF22C55E},
    {ActivityStatusKind::busy, "busy", 0xFFEF4444},
    {ActivityStatusKind::away, "away", 0xFFF59E0B},
    {ActivityStatusKind::hidden, "hidden", 0xFF64748B},
}};

// The static is created on first use and shared by all controllers; it stays an empty function
// until a factory is set.
ActivityStatusSourceFactory& sourceFactory()
{
    static ActivityStatusSourceFactory factory;
    return factory;
}

// Runs once per controller, in the constructor, so a factory set later affects only controllers
// created after that.
std::unique_ptr<ActivityStatusSource> makeSource()
{
    return sourceFactory() ? sourceFactory()() : matrixActivityStatusSource();
}

} // namespace

ActivityStatusController::ActivityStatusController(QObject* parent)
    : QObject(parent), source_(makeSource()), languageCode_(QStringLiteral("vi"))
{
}

void ActivityStatusController::setSourceFactoryForTesting(ActivityStatusSourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

void ActivityStatusController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    Q_EMIT changed();
}

QVariantMap ActivityStatusController::texts() const
{
    return core::LocalizedLabels::textsIn(kActivityStatusLabels, languageCode_);
}

QVariantList ActivityStatusController::options() const
{
    QVariantList options;
    for (const Option& option : kOptions) {
        const QString name = QString::fromLatin1(option.name);
        options.append(QVariantMap{
            {QStringLiteral("kind"), name},
            {QStringLiteral("key"), QStringLiteral("activity-status-") + name},
            {QStringLiteral("label"), core::LocalizedLabels::textIn(kActivityStatusLabels, option.name, languageCode_)},
            {QStringLiteral("colour"), QColor::fromRgba(option.colour)},
        });
    }
    return options;
}

// Also empty when the stored kind has no entry in kOptions.
QString ActivityStatusController::selection() const
{
    if (!selection_)
        return {};
    for (const Option& option : kOptions) {
        if (option.kind == selection_->kind)
            return QString::fromLatin1(option.name);
    }
    return {};
}

// Only the kind of failure is stored and the text is looked up on each read, so a message already
// on screen follows a language change.
QString ActivityStatusController::errorText() const
{
    switch (failure_) {
    case Failure::load:
        return core::LocalizedLabels::textIn(kActivityStatusLabels, "loadFailed", languageCode_);
    case Failure::save:
        return core::LocalizedLabels::textIn(kActivityStatusLabels, "saveFailed", languageCode_);
    case Failure::none:
        break;
    }
    return {};
}

void ActivityStatusController::load()
{
    readCurrent();
}

QCoro::Task<void> ActivityStatusController::readCurrent()
{
    // Has to be taken before the first suspension: afterwards this may already be gone, and only
    // the pointer in the coroutine's frame can tell.
    QPointer<ActivityStatusController> self(this);
    std::optional<ActivityStatusSelection> current;
    try {
        current = co_await source_->readCurrent();
    } catch (...) {
        // Every failure reads as a failed load.
    }
    if (!self)
        co_return;
    if (current) {
        selection_ = current;
        failure_ = Failure::none;
    } else {
        // selection_ is left alone, so a failed reload still marks the status that was known
        // before.
        failure_ = Failure::load;
    }
    Q_EMIT changed();
}

void ActivityStatusController::select(const QString& kind)
{
    // The rows are disabled while a save runs, so saves never overlap.
    if (saving_)
        return;
    // A name that matches no option leaves the state as it was and emits nothing.
    for (const Option& option : kOptions) {
        if (kind != QLatin1String(option.name))
            continue;
        selection_ = ActivityStatusSelection{option.kind};
        // Must be set before save is called. The coroutine runs at once up to its first
        // suspension, so a save that finishes immediately clears the flag again; setting it
        // afterwards would leave the rows disabled.
        saving_ = true;
        failure_ = Failure::none;
        Q_EMIT changed();
        save(*selection_);
        return;
    }
}

QCoro::Task<void> ActivityStatusController::save(ActivityStatusSelection selection)
{
    QPointer<ActivityStatusController> self(this);
    // The outcome waits in a local until the check below, since members may not be touched once
    // the controller is gone.
    bool failed = false;
    try {
        co_await source_->save(selection);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    // A failure keeps the chosen option marked; the earlier status is not restored.
    if (failed)
        failure_ = Failure::save;
    saving_ = false;
    Q_EMIT changed();
}

} // namespace tessaly::features::profile
