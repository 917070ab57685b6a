/*
 * Sets up the writer's dialog in a small QML scene, with a fake composer that records what it is
 * handed and a provider that answers from the test. A request first loads the configuration, which
 * the gate can hold back, then goes through the client, and its result comes back to the fake
 * composer. Clock, configuration and host are plain members, so a test can change them before it
 * acts. The scene is built on the writer, so the writer is created first and destroyed last.
 */
#pragma once

#include "features/social/screens/ai_post_writer_controller.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"
#include "tests/core/ai/ai_stand_in_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QByteArray>
#include <QCoroSignal>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <utility>

namespace tessaly::features::social {

// The composer as the writer sees it: its text and the images handed to it.
class FakeWriterHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text NOTIFY textChanged)

public:
    Q_INVOKABLE void replaceText(const QString& replacement)
    {
        // Emits even when the text is the same, so a repeated replacement is still noticed.
        text = replacement;
        Q_EMIT textChanged();
    }
    Q_INVOKABLE void attachGeneratedImage(const QByteArray& bytes, const QString& mimeType)
    {
        // Appends, so the list keeps the order in which the images were attached.
        images.append({bytes, mimeType});
        Q_EMIT imagesChanged();
    }

    // Tests assign this directly, which emits no textChanged. Only writes through the property or
    // replaceText() notify.
    QString text;
    QList<std::pair<QByteArray, QString>> images;

Q_SIGNALS:
    void textChanged();
    void imagesChanged();
};

// Holds the configuration back until the test lets it through, so that the
// test acts while a request is on its way.
class ConfigGate : public QObject {
    Q_OBJECT
public:
    bool held = false;
    void release()
    {
        // Cleared before the signal goes out, so a load that begins from then on passes straight
        // through while the waiting one resumes.
        held = false;
        Q_EMIT released();
    }
Q_SIGNALS:
    void released();
};

// The writer's dialog over a composer stand-in with its snack bars, the AI
// answering from the stand-in provider.
class AiPostWriterTest : public chat::QmlSceneFixtureOver<tessaly::testing::AiStandInTest> {
protected:
    AiPostWriterTest() : chat::QmlSceneFixtureOver<tessaly::testing::AiStandInTest>({760, 760})
    {
        // Runs after the member initialisers, so it adds the image model to the provider settings
        // made for config below.
        config.imageModel = QStringLiteral("dall-e-3");
    }

    void SetUp() override
    {
        QmlSceneFixtureOver::SetUp();
        writer = std::make_unique<AiPostWriterController>(
            AiPostWriterDeps{
                .loadConfig = [this]() -> QCoro::Task<core::AIConfig> {
                    // Waits only while the gate is held. The configuration is copied after the
                    // wait, so a change made during it still counts. The lambda's captures are not
                    // part of the coroutine's frame, so the lambda has to outlive a load that is
                    // waiting here.
                    if (gate.held)
                        co_await qCoro(&gate, &ConfigGate::released);
                    // A copy: the task's result is moved out of what it is given.
                    co_return core::AIConfig(config);
                },
                .client = &client,
                .clock = [this] { return now; },
            },
            nullptr);
        writer->setHost(host.get());
        show(QStringLiteral(R"(import Tessaly.Social
            Item {
                id: scene
                required property AiPostWriterController writer
                anchors.fill: parent
                SnackBarMessenger {
                    objectName: "composerMessages"
                    anchors.fill: parent
                    Item { objectName: "composer"; anchors.fill: parent }
                }
                AiPostWriterBanner { y: 20; x: 20; onClicked: writerDialog.open() }
                AiPostWriterDialog { id: writerDialog; writer: scene.writer }
            })"),
             {{QStringLiteral("writer"), QVariant::fromValue(writer.get())}});
        // The composer item exists only once the scene is loaded, so this has to follow show().
        writer->setContext(item(QStringLiteral("composer")));
    }
    void TearDown() override
    {
        // The scene goes first, since its dialog and bindings refer to the writer.
        QmlSceneFixtureOver::TearDown();
        writer.reset();
    }

    QObject* dialog() { return popup(QStringLiteral("aiPostWriter")); }
    bool dialogOpen() { return dialog()->property("opened").toBool(); }
    void openDialog()
    {
        QMetaObject::invokeMethod(dialog(), "open");
        // Waits for the end of the opening, so callers can press buttons at once.
        ASSERT_TRUE(until([&] { return dialogOpen(); }));
    }
    void press(const char* name) { click(item(QString::fromLatin1(name))); }
    void typeTopic(const QString& topic)
    {
        // Sets the field's text as a whole, so a topic left from an earlier opening is replaced
        // and not added to.
        item(QStringLiteral("aiPostWriterTopic"))->setProperty("text", topic);
        settle();
    }
    // The composer's message, or the dialog's.
    QString snackBar(const char* where = "composerMessages")
    {
        auto* messages = qobject_cast<widgets::SnackBarMessenger*>(item(QString::fromLatin1(where)));
        // An empty result means that no message is showing, or that there is no such messenger.
        return messages ? messages->message() : QString();
    }
    QString dialogSnackBar() { return snackBar("aiPostWriterMessages"); }
    bool buttonEnabled(const char* name) { return item(QString::fromLatin1(name))->isEnabled(); }

    core::AIConfig config = provider(core::AIProvider::openai, QStringLiteral("/v1"));
    ConfigGate gate;
    // Fixed so that drawings depending on the time can be repeated: the seconds, 37, seed the
    // poster.
    QDateTime now = QDateTime(QDate(2026, 3, 9), QTime(8, 15, 37));
    // Owned by the test and handed to the writer as a plain pointer, so resetting it plays a
    // composer that closes early.
    std::unique_ptr<FakeWriterHost> host = std::make_unique<FakeWriterHost>();
    std::unique_ptr<AiPostWriterController> writer;
};

} // namespace tessaly::features::social
