/*
 * Gives the sort controls their texts, state and popover position, and passes each choice to the
 * notifier of the shared sort options. The controller keeps no copy of the options: its getters
 * read the provider, and the subscription emits optionsChanged when the provider reports a change.
 * A setter therefore alters nothing here by itself; it spawns the notifier's task, and the new
 * value shows through the provider.
 */
#include "features/home/room_list/chat_room_sort_controller.h"

#include "core/providers/chat_room_sort_options_provider.h"
#include "core/services/guarded_zone.h"
#include "platform/state/view_providers.h"

#include <algorithm>
#include <array>

namespace tessaly::features::home {
namespace {

using core::ChatRoomSortMode;

constexpr qreal kPopoverWidth = 348;
constexpr qreal kEdge = 12;
// Fixes both the order in which modes() lists the choices and the names setMode() accepts, so a
// mode absent here can be neither listed nor chosen by name.
constexpr std::array<ChatRoomSortMode, 5> kModes{ChatRoomSortMode::latestActivity, ChatRoomSortMode::unreadFirst,
                                                 ChatRoomSortMode::directFirst, ChatRoomSortMode::managedGroupsFirst,
                                                 ChatRoomSortMode::alphabetical};

platform::ProviderContainer& sortControllerProviders()
{
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        qFatal("ChatRoomSortController: the app installs its view providers before views are built");
    return *providers;
}

} // namespace

QRectF chatRoomSortPopoverGeometry(const QRectF& anchor, qreal overlayWidth, qreal overlayHeight)
{
    // An anchor not laid out yet.
    const QRectF box = anchor.isEmpty() ? QRectF(24, 96, 28, 28) : anchor;
    // Aims the right edge 44 past the anchor's, then limits the left edge. An anchor (300, 96, 28,
    // 28) in an overlay of 1280 by 800 gives 328 - 348 + 44 = 24, under the limit of 920.
    const qreal left = std::max(kEdge, std::min(box.right() - kPopoverWidth + 44, overlayWidth - kPopoverWidth - kEdge));
    // Opens 6 below the anchor, or higher when less than 520 would remain. The same anchor gives
    // min(130, 280) = 130, but min(130, 80) = 80 in an overlay 600 high.
    const qreal top = std::min(box.bottom() + 6, std::max(kEdge, overlayHeight - 520));
    // In the 800 high overlay this leaves 800 - 130 - 16 = 654; the floor of 320 applies when the
    // remainder is smaller.
    const qreal maxHeight = std::max<qreal>(320, overlayHeight - top - 16);
    return {left, top, kPopoverWidth, maxHeight};
}

bool isSortActive(const core::ChatRoomSortOptions& options)
{
    return options != core::ChatRoomSortOptions();
}

bool isSortBannerDue(const core::ChatRoomSortOptions& options)
{
    // Names its options one by one, unlike isSortActive(), so a new option raises no banner until
    // it is added here.
    return options.mode != ChatRoomSortMode::latestActivity || options.deprioritizeMuted;
}

ChatRoomSortController::ChatRoomSortController(QObject* parent) : ChatRoomSortController(sortControllerProviders(), parent) {}

ChatRoomSortController::ChatRoomSortController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(&providers),
      subscription_(providers.listen(core::chatRoomSortOptionsProvider, [this](const auto&) { Q_EMIT optionsChanged(); }))
{
}

const core::ChatRoomSortOptions& ChatRoomSortController::options() const
{
    return providers_->read(core::chatRoomSortOptionsProvider).value();
}

QString ChatRoomSortController::mode() const
{
    return core::nameOf(options().mode);
}

QString ChatRoomSortController::modeLabel() const
{
    return core::textsOf(options().mode).label;
}

QVariantList ChatRoomSortController::modes() const
{
    QVariantList list;
    for (ChatRoomSortMode mode : kModes) {
        const core::ChatRoomSortModeTexts& texts = core::textsOf(mode);
        list.append(QVariantMap{{QStringLiteral("name"), core::nameOf(mode)},
                                {QStringLiteral("label"), texts.label},
                                {QStringLiteral("shortLabel"), texts.shortLabel},
                                {QStringLiteral("description"), texts.description},
                                {QStringLiteral("icon"), texts.icon}});
    }
    return list;
}

void ChatRoomSortController::setMode(const QString& mode)
{
    const auto found =
        std::find_if(kModes.begin(), kModes.end(), [&mode](ChatRoomSortMode m) { return core::nameOf(m) == mode; });
    // An unknown name is dropped without a call to the notifier, so the current mode stays.
    if (found == kModes.end())
        return;
    core::spawn(providers_->read(core::chatRoomSortOptionsProvider).notifier().setMode(*found));
}

void ChatRoomSortController::setKeepPinnedOrder(bool keep)
{
    core::spawn(providers_->read(core::chatRoomSortOptionsProvider).notifier().setKeepPinnedOrder(keep));
}

void ChatRoomSortController::setDeprioritizeMuted(bool deprioritize)
{
    core::spawn(providers_->read(core::chatRoomSortOptionsProvider).notifier().setDeprioritizeMuted(deprioritize));
}

void ChatRoomSortController::resetToDefault()
{
    core::spawn(providers_->read(core::chatRoomSortOptionsProvider).notifier().resetToDefault());
}

} // namespace tessaly::features::home
