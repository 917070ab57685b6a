/*
 * Puts Qt's static file dialogs behind the file selector plug-in. The dialogs have no parent
 * window, and the object keeps no state between calls. A cancelled dialog comes back from Qt as an
 * empty string, which becomes an empty list or nullopt.
 */
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/file_selector_plugin.h"

#include <QFileDialog>

namespace tessaly::plugins {
namespace {

// Builds Qt's filter string: label "Images" with png and jpg gives "Images (*.png *.jpg)", and
// further filters follow after ";;". The extensions must come without a dot, since "*." is put
// before them.
QString nameFilters(const QList<FileTypeFilter>& filters)
{
    QStringList parts;
    for (const auto& f : filters) {
        QStringList patterns;
        for (const auto& ext : f.extensions)
            patterns << QStringLiteral("*.") + ext;
        parts << QStringLiteral("%1 (%2)").arg(f.label, patterns.join(u' '));
    }
    return parts.join(QStringLiteral(";;"));
}

class DesktopFileSelector final : public FileSelectorPlugin {
public:
    QStringList openFiles(const QString& title, const QList<FileTypeFilter>& filters,
                          bool multiple) override
    {
        if (multiple)
            return QFileDialog::getOpenFileNames(nullptr, title, {}, nameFilters(filters));
        const QString one = QFileDialog::getOpenFileName(nullptr, title, {}, nameFilters(filters));
        // Without this check a cancelled dialog would yield a list holding one empty path.
        return one.isEmpty() ? QStringList{} : QStringList{one};
    }

    std::optional<QString> saveFile(const QString& title, const QString& suggestedName) override
    {
        const QString path = QFileDialog::getSaveFileName(nullptr, title, suggestedName);
        return path.isEmpty() ? std::nullopt : std::optional{path};
    }

    std::optional<QString> directory(const QString& title) override
    {
        const QString path = QFileDialog::getExistingDirectory(nullptr, title);
        return path.isEmpty() ? std::nullopt : std::optional{path};
    }
};

} // namespace

std::unique_ptr<FileSelectorPlugin> createDesktopFileSelector()
{
    return std::make_unique<DesktopFileSelector>();
}

} // namespace tessaly::plugins
