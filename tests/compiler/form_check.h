#pragma once
// What the coroutine form programs share: a value that knows whether it is
// alive, a short suspension, and the verdict once everything has ended.
#include <QCoreApplication>
#include <QThreadPool>
#include <QCoroTask>
#include <QCoroTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace form {

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    std::fflush(stderr);
    std::_Exit(1);
}

inline void expect(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

// Counts its lives; a second destruction (its mark gone, or more destructions
// than constructions) or a read after the first fails at once.
class Tracked {
public:
    explicit Tracked(int value) : value_(value) { ++constructed; }
    Tracked(const Tracked& other) : value_(other.value()) { ++constructed; }
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked()
    {
        expect(magic_ == kAlive && destroyed < constructed, "a value was destroyed twice");
        magic_ = kGone;
        ++destroyed;
    }
    int value() const
    {
        expect(magic_ == kAlive, "a value was read after its destruction");
        return value_;
    }

    // Atomic: a pool thread may end a copy.
    static inline std::atomic<int> constructed = 0;
    static inline std::atomic<int> destroyed = 0;

private:
    static constexpr unsigned kAlive = 0x5afec0deu;
    static constexpr unsigned kGone = 0xdead0000u;
    // Volatile: the store in the destructor must survive dead-store elimination.
    volatile unsigned magic_ = kAlive;
    int value_;
};

// Resumes from the event loop, so what lives across it lives in the frame.
inline QCoro::Task<void> pause()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

constexpr int kRounds = 50;

// Runs the program's coroutine to its end, lets the pool's threads end, and
// checks that every value was destroyed exactly as often as it was made.
inline int run(int argc, char** argv, QCoro::Task<void> (*body)())
{
    QCoreApplication app(argc, argv);
    QCoro::waitFor(body());
    QThreadPool::globalInstance()->waitForDone();
    if (Tracked::constructed != Tracked::destroyed) {
        std::fprintf(stderr, "FAIL: %d values made, %d destroyed\n", Tracked::constructed.load(),
                     Tracked::destroyed.load());
        return 1;
    }
    std::printf("sound: %d values made and destroyed\n", Tracked::constructed.load());
    return 0;
}

} // namespace form
