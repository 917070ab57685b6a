/*
 * Checks that QML labels follow the language held by the locale provider. Each test binds a small
 * QML object to two labels, changes the language through the provider and reads the binding's text
 * again, without building the label anew. The label object is the engine's own singleton, so C++
 * and QML look at the same one.
 */
#include "tests/app/root_view_fixture.h"
#include "app/l10n_object.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/locale_provider.h"
#include "tests/support/await_task.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QtQml/qqml.h>
#include <gtest/gtest.h>

using tessaly::app::L10nObject;
using tessaly::testing::awaitTask;
namespace core = tessaly::core;

namespace {

class L10nViewTest : public tessaly::testing::RootViewFixture {
protected:
    // A binding to a plain label and to a label with an argument. Not drawn:
    // whether the machine has a font for each script is not the binding's concern.
    std::unique_ptr<QObject> bindLabel()
    {
        QQmlComponent component(&view_.engine());
        component.setData("import QtQml\nimport Tessaly.App\n"
                          "QtObject { property string text: L10n.cancel + ' | ' + L10n.newInvites.arg(3) }\n",
                          QUrl());
        // Null when the QML does not compile; the check below then reports the component's errors.
        std::unique_ptr<QObject> binding(component.create());
        EXPECT_NE(binding, nullptr) << component.errorString().toStdString();
        return binding;
    }

    static QString textOf(const std::unique_ptr<QObject>& binding)
    {
        return QQmlProperty::read(binding.get(), QStringLiteral("text")).toString();
    }

    L10nObject& l10n()
    {
        // Finds the singleton by its registered type, the same instance that `L10n` names in the
        // binding.
        return *view_.engine().singletonInstance<L10nObject*>(qmlTypeId("Tessaly.App", 1, 0, "L10n"));
    }

    void choose(const char* code)
    {
        awaitTask(providers_.read(core::localeProvider).setLocale(QString::fromLatin1(code)));
    }
};

} // namespace

TEST_F(L10nViewTest, BindingsFollowTheChosenLanguageAtOnce)
{
    const auto label = bindLabel();
    EXPECT_EQ(textOf(label), "Hủy | LỜI MỜI MỚI (3)");
    EXPECT_EQ(l10n().languageCode(), "vi");

    choose("km");
    EXPECT_EQ(textOf(label), "បោះបង់ | ការអញ្ជើញថ្មី (3)");
    choose("zh");
    EXPECT_EQ(textOf(label), "取消 | 新邀请 (3)");
    EXPECT_EQ(l10n().languageCode(), "zh");
}

TEST_F(L10nViewTest, AnUnsupportedChoiceShowsVietnameseAndAnUnchangedLanguageDoesNotReload)
{
    const auto label = bindLabel();
    choose("en");
    EXPECT_EQ(textOf(label), "Cancel | NEW INVITES (3)");
    // Made after the switch to English, so that change is not counted.
    QSignalSpy reloads(&l10n(), &L10nObject::languageChanged);

    choose("fr");
    // The provider keeps the unsupported code as chosen; only the labels fall back.
    EXPECT_EQ(providers_.read(core::localeProvider).value(), "fr");
    EXPECT_EQ(textOf(label), "Hủy | LỜI MỜI MỚI (3)");
    choose("de");
    choose("vi");
    // English to "fr" changes the labels to Vietnamese and signals once. "de" and "vi" show
    // Vietnamese too, so they add nothing.
    EXPECT_EQ(reloads.count(), 1);
}

TEST_F(L10nViewTest, ViewsFindTheLabelSetOfTheirEngineAndCannotOverwriteIt)
{
    const auto label = bindLabel();
    choose("en");
    const core::L10n* labels = L10nObject::of(label.get());
    ASSERT_NE(labels, nullptr);
    EXPECT_NE(dynamic_cast<const core::L10nEn*>(labels), nullptr);
    // An object that no QML engine created has no label set to find.
    const QObject outside;
    EXPECT_EQ(L10nObject::of(&outside), nullptr);

    // The write's result is not looked at; the two reads below show that neither the stored value
    // nor the binding took "Abort".
    QQmlProperty::write(&l10n(), QStringLiteral("cancel"), QStringLiteral("Abort"));
    EXPECT_EQ(l10n().value(QStringLiteral("cancel")).toString(), "Cancel");
    EXPECT_EQ(textOf(label), "Cancel | NEW INVITES (3)");
}
