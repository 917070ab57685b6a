#include "host/graphics_backend.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace tessaly::host {
namespace {

// Without a GPU render node, Mesa can only rasterise in software. Asking an
// OpenGL context instead would load the whole driver just to find that out.
bool onlySoftwareOpenGl()
{
#ifdef Q_OS_LINUX
    return QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
#else
    return false;
#endif
}

} // namespace

void chooseGraphicsBackend()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND")
        || !onlySoftwareOpenGl())
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

} // namespace tessaly::host
