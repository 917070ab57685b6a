#pragma once

#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/services/onboarding_service.h"
#include "platform/state/computed.h"
#include "tests/app/root_view_fixture.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <gtest/gtest.h>

namespace tessaly::testing {

// The app's root view over a signed-in session, its router letting every page through.
class RouterViewTest : public RootViewFixture {
  protected:
    void SetUp() override
    {
        core::OnboardingService::instance().reset();
        core::MatrixService::instance()._setState(core::MatrixServiceState::uninitialized);
        // The home screen's lists see a signed-in session, so the narrow one
        // does not bring up the service; the router sees it settling and
        // lets every page through.
        providers_.override(core::matrixCurrentStateProvider,
                            std::make_unique<platform::Computed<core::MatrixServiceState>>(
                                [](platform::Ref&) { return core::MatrixServiceState::loggedIn; }));
        configure();
        RootViewFixture::SetUp();
        host_.show(QStringLiteral("VeskaApp"));
        navigator_ = view_.find(QStringLiteral("rootNavigator"));
        ASSERT_NE(navigator_, nullptr);
    }

    void TearDown() override
    {
        core::MatrixService::instance()._setState(core::MatrixServiceState::uninitialized);
        core::OnboardingService::instance().reset();
        RootViewFixture::TearDown();
    }

    // Before the router is first read.
    virtual void configure() {}

    QVariant evaluate(const QString& script)
    {
        QQmlExpression expression(qmlContext(host_.current()), host_.current(), script);
        const QVariant result = expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        return result;
    }

    int depth() const { return QQmlProperty::read(navigator_, QStringLiteral("depth")).toInt(); }
    QQuickItem* page() const
    {
        return QQmlProperty::read(navigator_, QStringLiteral("currentItem")).value<QQuickItem*>();
    }
    QString pageProperty(const char* name) const { return page()->property(name).toString(); }
    QVariantMap pageParameters() const { return page()->property("parameters").toMap(); }

    QObject* navigator_ = nullptr;
};

} // namespace tessaly::testing
