#include "core/notifications/initial_avatar_generator.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace tessaly::core::InitialAvatarGenerator {
namespace {

constexpr int kSize = 96;
constexpr int kRadius = 46;

constexpr std::array<QRgb, 10> kPalette{qRgb(99, 102, 241), qRgb(139, 92, 246), qRgb(236, 72, 153),
                                        qRgb(239, 68, 68),  qRgb(249, 115, 22), qRgb(245, 158, 11),
                                        qRgb(16, 185, 129), qRgb(20, 184, 166), qRgb(6, 182, 212),
                                        qRgb(59, 130, 246)};

// Letters with a Vietnamese diacritic and their base letters, position by position.
const QString kAccented = QStringLiteral(
    "àáạảãâầấậẩẫăằắặẳẵèéẹẻẽêềếệểễìíịỉĩòóọỏõôồốộổỗơờớợởỡùúụủũưừứựửữỳýỵỷỹđ"
    "ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴÈÉẸẺẼÊỀẾỆỂỄÌÍỊỈĨÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠÙÚỤỦŨƯỪỨỰỬỮỲÝỴỶỸĐ");
const QString kBase = QStringLiteral(
    "aaaaaaaaaaaaaaaaaeeeeeeeeeeeiiiiiooooooooooooooooouuuuuuuuuuuyyyyyd"
    "AAAAAAAAAAAAAAAAAEEEEEEEEEEEIIIIIOOOOOOOOOOOOOOOOOUUUUUUUUUUUYYYYYD");

QByteArray encodePng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString withoutDiacritics(QString text)
{
    for (QChar& c : text)
        if (const qsizetype at = kAccented.indexOf(c); at >= 0)
            c = kBase.at(at);
    return text;
}

} // namespace

QString getInitials(const QString& name)
{
    QString text = name.trimmed();
    // "Name - Department": the name only.
    if (const qsizetype dash = text.indexOf(QStringLiteral(" - ")); dash > 0)
        text = text.left(dash).trimmed();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = text.split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    const QString initials = parts.size() == 1 ? parts.front().left(2) : parts.front().left(1) + parts.back().left(1);
    return withoutDiacritics(initials).toUpper();
}

QColor colorFor(const QString& trimmedName)
{
    quint32 sum = 0;
    for (const QChar c : trimmedName)
        sum += c.unicode();
    return QColor(kPalette[sum % kPalette.size()]);
}

std::optional<QByteArray> generatePngBytes(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb disc = colorFor(trimmed).rgb();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if ((x - kSize / 2) * (x - kSize / 2) + (y - kSize / 2) * (y - kSize / 2) < kRadius * kRadius)
                image.setPixel(x, y, disc);

    // Fonts need the GUI application: a process without one gets the plain disc.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return encodePng(image);
    // Liberation Sans has Arial's metrics; letters it lacks are left out.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(24);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    QString initials;
    for (const QChar c : getInitials(trimmed))
        if (metrics.inFont(c))
            initials += c;
    if (!initials.isEmpty()) {
        const QRect extent = metrics.tightBoundingRect(initials);
        const int left = kSize / 2 - static_cast<int>(std::lround(metrics.horizontalAdvance(initials) / 2.0));
        const int top = kSize / 2 - static_cast<int>(std::lround(extent.height() / 2.0));
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(left, top - extent.top(), initials);
    }
    return encodePng(image);
}

} // namespace tessaly::core::InitialAvatarGenerator
