#pragma once

#include <string>
#include <unordered_map>

namespace tessaly::platform::matrix {
class MatrixStore;
}

namespace tessaly::core {

// How much of each room the timeline sync reads: its newest events, and further down to the oldest
// event that history paging reached there, so that what was paged stays in the later runs. Only
// asking for history moves it; a gap that drops the room's stored events brings it back to the window.
class SocialHistoryReach {
public:
    // The newest events of a room that every run reads.
    static constexpr int kWindow = 500;

    explicit SocialHistoryReach(int window = kWindow) : window_(window) {}

    // How many of the room's newest stored events a run reads.
    int eventsToRead(platform::matrix::MatrixStore& store, const std::string& roomId);
    // Later runs read the room down to that stored event, when it lies below what they read now.
    void reachDownTo(platform::matrix::MatrixStore& store, const std::string& roomId, const std::string& eventId);
    void clear() { oldest_.clear(); }
    // Tests read a small room whole.
    void setWindowForTesting(int window) { window_ = window; }

private:
    int window_;
    std::unordered_map<std::string, std::string> oldest_;
};

} // namespace tessaly::core
