#pragma once

#include <objbase.h>

namespace tessaly::win {

// Single-threaded COM apartment for the current thread, left on scope exit.
class ComApartment {
public:
    ComApartment()
        : initialized_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    {
    }

    ~ComApartment()
    {
        // Every successful initialisation, S_FALSE included, needs its own uninitialise.
        if (initialized_) {
            CoUninitialize();
        }
    }

    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialized_;
};

} // namespace tessaly::win
