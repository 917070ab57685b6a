#include "tests/support/source_text.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

using testing::literalEnd;
using testing::withoutComments;

// The one place that doubles "&" for the style's labels.
const QString kLiteralLabel = QStringLiteral("LiteralLabel.qml");

// The app's QML as built into it, by resource path.
QStringList appQmlFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/qt/qml/Tessaly"), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

QString read(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The text of the object whose body opens after `open`, without the objects inside it.
QString ownPart(const QString& source, qsizetype open)
{
    QString own;
    int depth = 1;
    for (qsizetype i = open; i < source.size() && depth > 0; ++i) {
        const QChar c = source[i];
        if (c == u'"' || c == u'\'' || c == u'`') {
            const qsizetype end = literalEnd(source, i);
            if (depth == 1)
                own += source.mid(i, end - i + 1);
            i = end;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            --depth;
        } else if (depth == 1) {
            own += c;
        }
    }
    return own;
}

QStringList stringLiterals(const QString& source)
{
    QStringList literals;
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source[i] == u'"' || source[i] == u'\'' || source[i] == u'`') {
            const qsizetype end = literalEnd(source, i);
            literals << source.mid(i + 1, end - i - 1);
            i = end;
        }
    }
    return literals;
}

// The style's labels hide a single "&" of the controls that draw their text
// through them; the app's AppButton and AppMenuItem show it. A control
// with its own content item draws its text itself.
TEST(QmlButtonLabelsTest, LabelsWithAnAmpersandGoThroughTheAppsOwnControls)
{
    static const QRegularExpression control(QStringLiteral(
        R"((?<![\w.])(Button|ToolButton|RoundButton|TabButton|DelayButton|MenuItem|MenuBarItem|ItemDelegate|SwipeDelegate)\s*\{)"));
    static const QRegularExpression textLine(QStringLiteral(R"((?<![\w.])text\s*:([^\n]*))"));
    static const QRegularExpression ampersandLiteral(QStringLiteral(R"("[^"]*&[^"]*"|'[^']*&[^']*')"));
    static const QRegularExpression contentItem(QStringLiteral(R"((?<![\w.])contentItem\s*:)"));

    const QStringList files = appQmlFiles();
    ASSERT_TRUE(files.contains(QStringLiteral(":/qt/qml/Tessaly/Widgets/qml/") + kLiteralLabel));
    QStringList offenders;
    for (const QString& path : files) {
        const QString source = withoutComments(read(path));
        for (auto found = control.globalMatch(source); found.hasNext();) {
            const QRegularExpressionMatch match = found.next();
            const QString own = ownPart(source, match.capturedEnd());
            if (contentItem.match(own).hasMatch())
                continue;
            for (auto line = textLine.globalMatch(own); line.hasNext();)
                if (ampersandLiteral.match(line.next().captured(1)).hasMatch())
                    offenders << path + QStringLiteral(": ") + match.captured(1);
        }
        // Doubling "&" by hand is the one place's work.
        if (!path.endsWith(u'/' + kLiteralLabel))
            for (const QString& literal : stringLiterals(source))
                if (literal.contains(QStringLiteral("&&")))
                    offenders << path + QStringLiteral(": \"") + literal + u'"';
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u'\n').toStdString();
}

} // namespace
} // namespace tessaly::widgets
