#pragma once

namespace tessaly::core {

// Bounds the decoded-image cache once per process.
class WebMemoryCleanerService {
public:
    static WebMemoryCleanerService& instance();
    void initialize();
    bool isInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};

} // namespace tessaly::core
