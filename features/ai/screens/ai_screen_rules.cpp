/*
 * Turns provider, time, picture and attachment values into what the assistant screen displays,
 * keeping no state and taking the current time as an argument.
 */
#include "features/ai/screens/ai_screen_rules.h"

namespace tessaly::features::ai {

QString providerTag(core::AIProvider provider)
{
    return core::displayName(provider).section(u' ', 0, 0);
}

bool showsSetupBanner(const core::AIConfig& config)
{
    return !config.isConfigured() && config.provider != core::AIProvider::custom &&
           config.provider != core::AIProvider::system;
}

QString sessionTimeText(const core::MicroDateTime& time, const QDateTime& now)
{
    // The sub-millisecond part is taken off before dividing: 3,600,000 ms less 1 µs is 59 whole
    // minutes, so the text is still "59p trước" and not "1h trước".
    const qint64 micros = (now.toMSecsSinceEpoch() - time.dateTime().toMSecsSinceEpoch()) * 1000 - time.microsecond();
    const qint64 minutes = micros / 60'000'000;
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("p trước");
    const qint64 hours = micros / 3'600'000'000;
    if (hours < 24)
        return QString::number(hours) + QStringLiteral("h trước");
    const QDate day = time.dateTime().toLocalTime().date();
    return QString::number(day.day()) + u'/' + QString::number(day.month());
}

QString stampKey(const core::MicroDateTime& time)
{
    return QString::number(time.dateTime().toMSecsSinceEpoch() * 1000 + time.microsecond());
}

QString bubbleImageData(const QString& image, bool generated)
{
    // Base64 has no comma, so whatever follows the last one is the picture data; other pictures
    // pass unchanged.
    const qsizetype comma = generated ? image.lastIndexOf(u',') : -1;
    return comma < 0 ? image : image.mid(comma + 1);
}

QString pictureUrl(const QString& base64)
{
    // Matches the base64 text itself, so nothing is decoded; a text with none of these prefixes,
    // an empty one included, is labelled jpeg.
    const QString type = base64.startsWith(u"iVBOR")  ? QStringLiteral("png")
                         : base64.startsWith(u"R0lG") ? QStringLiteral("gif")
                         : base64.startsWith(u"UklG") ? QStringLiteral("webp")
                                                      : QStringLiteral("jpeg");
    return QStringLiteral("data:image/") + type + QStringLiteral(";base64,") + base64;
}

QStringList chipNames(const QStringList& attachmentNames, qsizetype imageCount)
{
    // Counts on the pictures' names coming first: five names with two pictures leave the last
    // three.
    return attachmentNames.size() > imageCount ? attachmentNames.mid(imageCount) : QStringList();
}

} // namespace tessaly::features::ai
