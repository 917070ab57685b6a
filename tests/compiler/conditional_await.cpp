// The awaited value chosen by ?: inside the co_await expression.
#include "form_check.h"

#include <QTimer>

#include <coroutine>

namespace {

// Answers its value from the event loop.
struct Later {
    form::Tracked tracked;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const
    {
        // Resumes only after control is back in the event loop, so the awaitable must outlive the
        // suspension for await_resume() to read its value.
        QTimer::singleShot(0, [waiting] { waiting.resume(); });
    }
    int await_resume() const { return tracked.value(); }
};

QCoro::Task<int> doubled(form::Tracked tracked)
{
    co_await form::pause();
    co_return tracked.value() * 2;
}

QCoro::Task<void> awaitChoices()
{
    for (int i = 0; i < form::kRounds; ++i) {
        const bool even = i % 2 == 0;
        // Only the chosen branch builds its value, so only that one may be destroyed. The sign
        // tells the branches apart: round 3 must answer -3 here and -6 from the task below.
        const int awaited = co_await (even ? Later{form::Tracked(i)} : Later{form::Tracked(-i)});
        form::expect(awaited == (even ? i : -i), "the chosen awaitable's answer");
        const int tasked = co_await (even ? doubled(form::Tracked(i)) : doubled(form::Tracked(-i)));
        form::expect(tasked == (even ? i : -i) * 2, "the chosen task's answer");
    }
}

} // namespace

int main(int argc, char** argv)
{
    return form::run(argc, argv, awaitChoices);
}
