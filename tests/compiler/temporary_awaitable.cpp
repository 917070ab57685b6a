// A future made inside the co_await expression, its work holding copies.
#include "form_check.h"

#include <QCoroFuture>
#include <QString>
#include <QtConcurrent>

static QCoro::Task<void> awaitWork()
{
    for (int i = 0; i < form::kRounds; ++i) {
        const QString text = QString::number(i * 1000);
        // The work runs on a pool thread with its own copies of both captures. Round 12 has the
        // text "12000", so the answer is 12 + 5 = 17.
        const qsizetype got =
            co_await QtConcurrent::run([tracked = form::Tracked(i), text] { return tracked.value() + text.size(); });
        form::expect(got == i + text.size(), "the work's answer after the wait");
    }
}

int main(int argc, char** argv)
{
    return form::run(argc, argv, awaitWork);
}
