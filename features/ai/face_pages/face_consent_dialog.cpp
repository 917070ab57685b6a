#include "features/ai/face_pages/face_consent_dialog.h"

#include "core/face/face_consent_document.h"
#include "shared/widgets/navigation/root_navigator.h"

#include <QCoroSignal>
#include <QJSEngine>
#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

namespace tessaly::features::ai {
namespace {

const QString kConsentPageUrl = QStringLiteral("qrc:/qt/qml/Tessaly/Ai/screens/FaceConsentPage.qml");

// The page's one answer, false when the page goes without giving one.
class ConsentAnswer : public QObject {
    Q_OBJECT

public:
    explicit ConsentAnswer(QObject* page)
    {
        connect(page, SIGNAL(answered(bool)), this, SLOT(finish(bool)));
        connect(page, &QObject::destroyed, this, [this] { finish(false); });
    }

public Q_SLOTS:
    void finish(bool agreed)
    {
        if (finished_)
            return;
        finished_ = true;
        Q_EMIT done(agreed);
    }

Q_SIGNALS:
    void done(bool agreed);

private:
    bool finished_ = false;
};

// Takes the page off when it is still the navigator's top page.
void popIfShown(QQuickItem* navigator, QQuickItem* page)
{
    QQmlEngine* engine = navigator ? qmlEngine(navigator) : nullptr;
    if (!engine || navigator->property("currentItem").value<QQuickItem*>() != page)
        return;
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    QJSValue target = engine->newQObject(navigator);
    target.property(QStringLiteral("pop")).callWithInstance(target);
}

} // namespace

QString FaceConsentTexts::document()
{
    return core::faceConsentDocument();
}

QCoro::Task<bool> showFaceConsentDialog(QQuickItem* context, bool renewal)
{
    const QPointer<QQuickItem> navigator(widgets::RootNavigator::of(context));
    QQuickItem* pushed = widgets::RootNavigator::push(context, kConsentPageUrl, {{QStringLiteral("renewal"), renewal}});
    if (!pushed)
        co_return false;
    const QPointer<QQuickItem> page(pushed);
    const auto answer = std::make_unique<ConsentAnswer>(pushed);
    const std::optional<bool> agreed = co_await qCoro(answer.get(), &ConsentAnswer::done);
    if (page)
        popIfShown(navigator, page);
    co_return agreed.value_or(false);
}

} // namespace tessaly::features::ai

#include "face_consent_dialog.moc"
