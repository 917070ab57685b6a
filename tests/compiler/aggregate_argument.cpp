// A brace-initialised aggregate as the argument of an awaited coroutine.
#include "form_check.h"

#include <QString>

struct Request {
    form::Tracked id;
    QString path;
};

static QCoro::Task<qsizetype> send(Request request)
{
    co_await form::pause();
    // Both members are read after the suspension, so the request must still live in the
    // coroutine's frame; a lost or doubly destroyed id makes Tracked fail.
    co_return request.id.value() + request.path.size();
}

static QCoro::Task<void> awaitSends()
{
    for (int i = 0; i < form::kRounds; ++i) {
        // The text's length varies with the round: round 3 gives "3000", so both answers must be 3
        // + 4 = 7.
        const QString path = QString::number(i * 1000);
        const qsizetype braced = co_await send({form::Tracked(i), path});
        form::expect(braced == i + path.size(), "the answer to a braced argument");
        const qsizetype named = co_await send(Request{form::Tracked(i), path});
        form::expect(named == i + path.size(), "the answer to a named aggregate temporary");
    }
}

int main(int argc, char** argv)
{
    return form::run(argc, argv, awaitSends);
}
