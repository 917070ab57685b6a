// A lambda converted to a std::function at the call of an awaited coroutine.
#include "form_check.h"

#include <QString>

#include <functional>

static QCoro::Task<qsizetype> later(std::function<qsizetype()> work)
{
    co_await form::pause();
    co_return work();
}

static QCoro::Task<void> awaitWork()
{
    for (int i = 0; i < form::kRounds; ++i) {
        const QString text = QString::number(i * 1000);
        const qsizetype got = co_await later([tracked = form::Tracked(i), text] { return tracked.value() + text.size(); });
        form::expect(got == i + text.size(), "the function's answer after the wait");
    }
}

int main(int argc, char** argv)
{
    return form::run(argc, argv, awaitWork);
}
