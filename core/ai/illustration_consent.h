#pragma once

#include <QCoroTask>
#include <functional>

class QQuickItem;

namespace tessaly::core {

// Asks the user whether a prompt may go to the public picture service, with
// the AI feature's notice shown near the context item. The app installs it:
// the screens that ask do not reach the AI feature.
using IllustrationConsent = std::function<QCoro::Task<bool>(QQuickItem* context)>;
void setIllustrationConsent(IllustrationConsent consent);
// False when none is installed.
QCoro::Task<bool> askIllustrationConsent(QQuickItem* context);

} // namespace tessaly::core
