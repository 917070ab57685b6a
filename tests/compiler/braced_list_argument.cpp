// A braced list of QStringLiterals as the argument of an awaited call: the
// form must compile.
#include "form_check.h"

#include <QString>
#include <QStringList>

static QCoro::Task<QString> joined(QStringList parts, form::Tracked tracked)
{
    co_await form::pause();
    co_return parts.join(QLatin1Char(',')) + QString::number(tracked.value());
}

static QCoro::Task<void> awaitJoined()
{
    for (int i = 0; i < form::kRounds; ++i) {
        const QString got = co_await joined({QStringLiteral("an"), QStringLiteral("binh")}, form::Tracked(i));
        form::expect(got == QStringLiteral("an,binh") + QString::number(i), "the joined names after the wait");
    }
}

int main(int argc, char** argv)
{
    return form::run(argc, argv, awaitJoined);
}
