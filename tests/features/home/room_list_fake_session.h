#pragma once

#include "core/providers/chat_room_sort_options_provider.h"
#include "core/providers/session_providers.h"
#include "platform/state/async_value.h"
#include "platform/state/computed.h"
#include "platform/state/provider_container.h"

#include <memory>
#include <vector>

namespace tessaly::features::home::list_fixtures {

using RoomList = std::vector<core::RoomInfo>;

// Sort options set by the test alone: the stored ones would bring up the
// room service.
class PlayedSortOptions : public core::ChatRoomSortOptionsState {
public:
    void build(platform::Ref&) override {}
};

// The session state, sort options and room lists a list reads, played by the
// test: the room list stream, the sorted list and the sliding list.
class RoomListFakeSession {
public:
    // With stored sort options the real ones are used, which bring up the room service.
    explicit RoomListFakeSession(bool storedSortOptions = false)
    {
        using namespace platform;
        if (!storedSortOptions)
            providers.override<core::ChatRoomSortOptionsState>(core::chatRoomSortOptionsProvider,
                                                               std::make_unique<PlayedSortOptions>());
        providers.override(core::matrixCurrentStateProvider,
                           std::make_unique<Computed<core::MatrixServiceState>>(
                               [this](Ref& ref) { return ref.watch(stateProvider_).value(); }));
        providers.override(core::roomListStreamProvider,
                           std::make_unique<StreamValue<RoomList>>([](Ref&, StreamSink<RoomList>) {}));
        providers.override(core::roomListProvider, std::make_unique<Computed<RoomList>>([this](Ref& ref) {
                               return ref.watch(sortedProvider_).value();
                           }));
        providers.override(core::slidingRoomListProvider,
                           std::make_unique<Computed<std::vector<core::SlidingRoomListItem>>>(
                               [this](Ref& ref) { return ref.watch(slidingProvider_).value(); }));
    }

    void setSortOptions(const core::ChatRoomSortOptions& options)
    {
        providers.read(core::chatRoomSortOptionsProvider).set(options);
    }
    void setState(core::MatrixServiceState state) { providers.read(stateProvider_).set(state); }
    void deliverRooms(RoomList rooms)
    {
        providers.read(core::roomListStreamProvider).deliver(platform::AsyncValue<RoomList>::withData(std::move(rooms)));
    }
    void failRooms(const char* message)
    {
        providers.read(core::roomListStreamProvider)
            .deliver(platform::AsyncValue<RoomList>::withError(std::make_exception_ptr(std::runtime_error(message))));
    }
    // The narrow list's inputs: the sorted rooms and the sliding items.
    void setSliding(RoomList sorted, std::vector<core::SlidingRoomListItem> items)
    {
        providers.read(sortedProvider_).set(std::move(sorted));
        providers.read(slidingProvider_).set(std::move(items));
    }

private:
    template <class T>
    static platform::Provider<platform::ObservableValue<T>> value(const char* name, T initial)
    {
        return {QString::fromLatin1(name), [initial](platform::ProviderContainer&) {
                    return std::make_unique<platform::ObservableValue<T>>(initial);
                }};
    }

    const platform::Provider<platform::ObservableValue<core::MatrixServiceState>> stateProvider_ =
        value("fakeMatrixState", core::MatrixServiceState::loggedIn);
    const platform::Provider<platform::ObservableValue<RoomList>> sortedProvider_ = value("fakeSortedRooms", RoomList());
    const platform::Provider<platform::ObservableValue<std::vector<core::SlidingRoomListItem>>> slidingProvider_ =
        value("fakeSlidingRooms", std::vector<core::SlidingRoomListItem>());

public:
    // Last, so that it ends before the providers it was given.
    platform::ProviderContainer providers;
};

} // namespace tessaly::features::home::list_fixtures
