#pragma once

#include <QCoroTask>
#include <functional>

namespace tessaly::features::chat {

// Loads older history page by page until a message is loaded, at most 15 pages.
class MessageHistoryLocator {
public:
    MessageHistoryLocator() = delete;

    static constexpr int kMaxPageLoads = 15;

    // loadMore loads one older page and yields false when nothing more came.
    // Yields whether the message is loaded; false once cancelled.
    static QCoro::Task<bool> find(std::function<bool()> contains, std::function<bool()> cancelled,
                                  std::function<QCoro::Task<bool>()> loadMore);
};

} // namespace tessaly::features::chat
