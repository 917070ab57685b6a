/*
 * Turns the upcoming birthdays and the sent marks held by the providers into rows for QML. The
 * getters read the container on each call and keep no copy, and both subscriptions emit changed so
 * that QML asks again. sections() joins the two sources by userId and files people by days left.
 * reload() only invalidates the providers; new values reach the screen through the subscriptions.
 */
#include "birthdays_controller.h"

#include "features/ai/providers/birthday_provider.h"
#include "platform/state/view_providers.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QVariantMap>

namespace tessaly::features::ai {
namespace {

QSet<QString> sentSet(platform::ProviderContainer& providers)
{
    // While the marks are loading or have failed, the set is empty, so people are listed as not
    // sent instead of being held back.
    const auto& sent = providers.read(birthdaySentProvider).value();
    return sent.hasData() ? *sent.value : QSet<QString>();
}

} // namespace

BirthdaysController::BirthdaysController(QObject* parent) : BirthdaysController(*platform::viewProviders(), parent) {}

// The container is kept by reference and must outlive this object, whose callbacks capture this.
BirthdaysController::BirthdaysController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent),
      providers_(providers)
{
    subscriptions_.push_back(providers_.listen(upcomingBirthdaysProvider, [this](const BirthdayList& list) {
        // The birthdays this list fetched are in the cache now: the room-list
        // banner's list, which fetches nothing, catches up.
        if (list.value().hasData())
            providers_.invalidate(cachedBirthdaysProvider.name);
        // Emitted for loading and failed states too, since loading, errorText and empty depend on
        // them.
        Q_EMIT changed();
    }));
    subscriptions_.push_back(providers_.listen(birthdaySentProvider, [this](auto&) { Q_EMIT changed(); }));
}

bool BirthdaysController::loading() const
{
    return providers_.read(upcomingBirthdaysProvider).value().isLoading();
}

QString BirthdaysController::errorText() const
{
    const auto& list = providers_.read(upcomingBirthdaysProvider).value();
    return failure_.text(list.hasError() ? list.error : nullptr);
}

bool BirthdaysController::empty() const
{
    const auto& list = providers_.read(upcomingBirthdaysProvider).value();
    // False while the list is loading or has failed, so an unknown list is not shown as one
    // without birthdays.
    return list.hasData() && list.value->isEmpty();
}

QVariantList BirthdaysController::sections() const
{
    const auto& list = providers_.read(upcomingBirthdaysProvider).value();
    if (!list.hasData())
        return {};
    const QSet<QString> sent = sentSet(providers_);
    struct Section {
        QString title;
        int lastDay;
        QVariantList rows;
    };
    // Each lastDay is inclusive and the entries must ascend, because the loop below takes the
    // first that fits: 0 days goes to the first section, 1 to 7 to the second, 8 up to the window
    // to the third. Someone beyond the window fits nowhere and is left out.
    Section sections[] = {{QStringLiteral("Hôm nay"), 0, {}},
                          {QStringLiteral("7 ngày tới"), 7, {}},
                          {QStringLiteral("Trong 30 ngày"), core::BirthdayService::upcomingWindowDays, {}}};
    for (const core::BirthdayPerson& person : *list.value) {
        for (Section& section : sections) {
            if (person.daysLeft > section.lastDay)
                continue;
            section.rows.append(QVariantMap{{QStringLiteral("userId"), person.userId},
                                            {QStringLiteral("name"), person.name},
                                            {QStringLiteral("initial"), initialOf(person.name)},
                                            {QStringLiteral("today"), person.daysLeft == 0},
                                            {QStringLiteral("subtitle"), subtitleOf(person)},
                                            {QStringLiteral("sent"), sent.contains(person.userId)},
                                            {QStringLiteral("cardRoute"), cardRoute(person)}});
            // Without this, a person whose birthday is today would appear in all three sections.
            break;
        }
    }
    QVariantList shown;
    // Sections without rows are skipped so that no title stands alone.
    for (const Section& section : sections) {
        if (!section.rows.isEmpty())
            shown.append(QVariantMap{{QStringLiteral("title"), section.title}, {QStringLiteral("rows"), section.rows}});
    }
    return shown;
}

void BirthdaysController::reload()
{
    providers_.invalidate(upcomingBirthdaysProvider.name);
    providers_.invalidate(cachedBirthdaysProvider.name);
    providers_.invalidate(birthdaySentProvider.name);
}

QString BirthdaysController::cardRoute(const QString& userId, const QString& name)
{
    // Encoding keeps a character such as & inside its value: "Lan & Hà" becomes
    // Lan%20%26%20H%C3%A0. The encoded bytes are ASCII, so Latin-1 reads them back exactly.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    return QStringLiteral("/ai/birthdays/card?u=") + encoded(userId) + QStringLiteral("&n=") + encoded(name);
}

QString BirthdaysController::initialOf(const QString& name)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // "Nguyễn Văn An" splits into three words and gives "A".
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    const QString last = words.last();
    // A letter with separate combining marks spans several QChars, so cutting at one would lose
    // its accent. An A followed by a combining acute has its boundary at 2, and both are kept. If
    // no boundary is found, one QChar is taken.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, last);
    const qsizetype end = graphemes.toNextBoundary();
    return last.left(end > 0 ? end : 1).toUpper();
}

QString BirthdaysController::subtitleOf(const core::BirthdayPerson& person)
{
    if (person.daysLeft == 0)
        return QStringLiteral("Hôm nay · ") + person.date.dayMonthLabel();
    return person.date.dayMonthLabel() + QStringLiteral(" · còn ") + QString::number(person.daysLeft) +
           QStringLiteral(" ngày");
}

} // namespace tessaly::features::ai
