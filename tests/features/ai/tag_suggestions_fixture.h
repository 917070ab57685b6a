/*
 * Puts the tag suggestions screen in a window with fakes behind it. A test places faces and may
 * prepare the service, then calls show(), which installs the router and the service as provider
 * overrides, creates the root and the screen and waits until the controller has loaded. After that
 * it works through the controller or by item names. The service, its backends and the clock share
 * one fake account, so events or time changed there reach the service. SetUp gives the controller
 * its static inputs and TearDown takes them back.
 */
#pragma once

// The tag suggestions screen in a window over a face tag service whose room
// is a fake shared with a colleague, a face engine whose faces the test
// places, a file selector that hands over one picture and rooms that count
// the label lookups.
#include "app/app_root.h"
#include "app/router_provider.h"
#include "platform/router/router.h"
#include "core/face/face_tag_providers.h"
#include "core/face/face_templates.h"
#include "features/ai/tag_suggestions/face_tag_suggestions_controller.h"
#include "platform/plugins/file_selector_plugin.h"
#include "tests/core/face/face_tag_fakes.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/features/ai/face_member_rooms_fake.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/png_bytes.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTest>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;

inline const QString kAn = u"@an:hs1.example"_s;
inline const QString kBinh = u"@binh:hs1.example"_s;
// The fake clock starts here, and the template of the other member is dated to the same moment.
inline const QDateTime kAgreed(QDate(2026, 12, 1), QTime(9, 0));

// Faces placed by the test; each face's vector is the unit vector of its
// axis. A closed gate holds every detection until it opens.
class PlacedFaceEngine final : public core::FaceEngine {
public:
    struct Placed {
        core::DetectedFace face;
        // Picks the unit vector that embed() returns. Faces on different axes have nothing in
        // common, and faces on one axis look the same.
        int axis = 0;
    };
    std::vector<Placed> faces;
    // Null means that detection does not wait.
    std::shared_ptr<testing::OnceGate> gate;

    QCoro::Task<std::vector<core::DetectedFace>> detect(QImage) override
    {
        if (gate)
            co_await testing::gateOpens(gate);
        // Read after the gate, so a test can still change the faces while a detection is held.
        std::vector<core::DetectedFace> found;
        for (const Placed& placed : faces)
            found.push_back(placed.face);
        co_return found;
    }
    QCoro::Task<std::vector<float>> embed(QImage, core::DetectedFace face) override
    {
        int axis = 0;
        for (const Placed& placed : faces) {
            // The position identifies the face, and exact comparison works for coordinates handed
            // back unchanged from detect(). With two faces at one corner the later wins. An
            // unplaced face gets axis 0, the vector An enables with.
            if (placed.face.x == face.x && placed.face.y == face.y)
                axis = placed.axis;
        }
        co_return core::fakes::unitVector(axis);
    }
};

inline core::DetectedFace faceAt(double x, double y, double side)
{
    return {.x = x, .y = y, .width = side, .height = side, .landmarks = {}, .score = 0.9};
}

class OnePictureSelector final : public plugins::FileSelectorPlugin {
public:
    QString path;
    QStringList openFiles(const QString&, const QList<plugins::FileTypeFilter>&, bool) override
    {
        // No path gives an empty list, as when the dialog is closed without a choice.
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> directory(const QString&) override { return std::nullopt; }
};

class TagSuggestionsScreenTest : public core::EncryptedStoreTest {
protected:
    void SetUp() override
    {
        account->now = kAgreed;
        // Binh has a record only in the second of these rooms, and An only in the first.
        rooms.order = {u"!team:hs1.example"_s, u"!general:hs1.example"_s};
        rooms.records[{u"!general:hs1.example"_s, kBinh}] = {.membership = u"join"_s,
                                                             .displayName = u"Trần Bình"_s,
                                                             .previousDisplayName = std::nullopt};
        rooms.records[{u"!team:hs1.example"_s, kAn}] = {.membership = u"join"_s,
                                                        .displayName = u"Nguyễn An"_s,
                                                        .previousDisplayName = std::nullopt};
        // The inputs are static and point into this fixture, so they have to be in place before a
        // screen is created and be withdrawn before the fixture goes.
        FaceTagSuggestionsController::setInputs({.files = &files, .memberRooms = [this] {
            return std::make_unique<CountingMemberRooms>(rooms);
        }});
        ASSERT_TRUE(window.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The screen goes first, while the inputs and the root it was built on still stand. When
        // show() was not called the pointer is null and nothing happens.
        delete screen;
        FaceTagSuggestionsController::setInputs({});
        app::AppRoot::setInstance(nullptr);
        // Checked last, so that warnings raised while the screen is torn down count as well.
        EXPECT_TRUE(window.warnings().isEmpty()) << window.warnings().join(u'\n').toStdString();
    }

    // The service over the given engine; the room and the clock are the
    // fake account's.
    std::shared_ptr<core::FaceTagService> makeService(core::FaceEngine* over)
    {
        // The engine is kept as a plain pointer and has to outlive the service. The clock is read
        // from the account at each call, so moving account->now moves the service's time.
        return std::make_shared<core::FaceTagService>(
            kAn, vault, over,
            [this]() -> std::unique_ptr<core::FaceDirectoryBackend> {
                return std::make_unique<core::fakes::FakeFaceBackend>(account, kAn);
            },
            [this] { return account->now; });
    }
    // Binh published a template at the agreement, then An enabled with its own.
    void enableBesideBinh()
    {
        // Needs a service already, from makeService() or show(). Binh is made a member before the
        // event that names Binh as its sender is added.
        account->members.insert(kBinh);
        account->events.push_back({.eventId = u"$binh"_s,
                                   .type = QString::fromLatin1(core::kFaceTemplateEventType),
                                   .sender = kBinh,
                                   .timestamp = kAgreed,
                                   .content = core::buildFaceTemplateContent(
                                       QString::fromLatin1(core::kFaceConsentVersion), kAgreed, kAgreed.addDays(365),
                                       {core::fakes::unitVector(1)}),
                                   .redacted = false});
        // An takes axis 0 and Binh axis 1, so a placed face matches one of them and not the other.
        // Binh's template runs 365 days from the agreement, to 1 December 2027.
        testing::awaitTask(service->enable({core::fakes::unitVector(0)}));
    }
    void show(core::FaceEngine* over = nullptr)
    {
        // A service made earlier is kept, and the engine passed in is then ignored.
        if (!service)
            service = makeService(over ? over : &engine);
        // Pages that are only their address: the test reads where the screen went.
        const auto page = [](const platform::router::RouterState&, const platform::router::ViewContext&) {
            return platform::router::Page{u"RouteErrorPage"_s, {}};
        };
        platform::router::RouterConfig routes{
            .routes = {{u"/ai"_s, u"ai"_s, page, {}},
                       {u"/ai/tag-suggestions"_s, u"tags"_s, page, {}},
                       {u"/ai/liveness-sandbox"_s, u"liveness"_s, page, {}}},
            .initialLocation = u"/ai/tag-suggestions"_s};
        // The overrides are set before the root is made from these providers.
        providers.override(app::routerProvider, std::make_unique<platform::router::Router>(std::move(routes)));
        // The callback holds its own share of the service, so the provider keeps returning this
        // one even if the fixture's pointer changes.
        providers.override(core::faceTagServiceProvider,
                           std::make_unique<platform::Computed<std::shared_ptr<core::FaceTagService>>>(
                               [held = service](platform::Ref&) { return held; }));
        root = std::make_unique<app::AppRoot>(providers);
        // Set before the component is created, so the root is there from the screen's first
        // binding on.
        app::AppRoot::setInstance(root.get());
        QQmlComponent component(&window.engine());
        component.setData("import Tessaly.Ai\nAiTagSuggestionsScreen { anchors.fill: parent }\n",
                          QUrl(u"qrc:/tests/TagSuggestions.qml"_s));
        screen = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
        screen->setParentItem(window.window().contentItem());
        controller = screen->property("controller").value<FaceTagSuggestionsController*>();
        ASSERT_NE(controller, nullptr);
        // The tests start from a loaded controller; a check made earlier could meet the state
        // before the service has answered.
        ASSERT_TRUE(waitFor([this] { return !controller->loading(); }));
    }
    // A picture of the size written where the selector hands it over.
    void offerPicture(QSize size, const QString& name = u"team.png"_s)
    {
        // Also sets the selector's path, so the next file choice returns this picture. The file is
        // closed, and so fully written, when the function returns.
        files.path = folder.filePath(name);
        QFile file(files.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::pngBytes(size, QColor(90, 120, 150)));
    }
    void analyze(QSize size, const QString& name = u"team.png"_s)
    {
        // Skips the selector and waits for the analysis to end, so it must not be called while the
        // engine's gate is closed.
        testing::awaitTask(controller->analyzePhoto(testing::pngBytes(size, QColor(90, 120, 150)), name));
    }

    QQuickItem* find(const QString& name) { return window.findItem(name); }
    bool shown(const QString& name)
    {
        // A missing item counts as not shown, so a false result does not tell hidden from absent.
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString text(const QString& name)
    {
        QQuickItem* item = find(name);
        // The marker tells an item that is missing from one whose text is empty.
        return item ? item->property("text").toString() : u"<none>"_s;
    }
    bool enabled(const QString& name)
    {
        QQuickItem* item = find(name);
        return item && item->isEnabled();
    }
    void click(const QString& name)
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        testing::clickQuickItem(window.window(), item);
    }
    // Both boxes of the shown consent page ticked, then its accept button.
    void agreeOnConsentPage()
    {
        // The order matters: the accept button comes after both ticks, since the page asks for the
        // two agreements first.
        click(u"face-consent-sensitive"_s);
        click(u"face-consent-agree"_s);
        click(u"face-consent-accept"_s);
    }
    // Reads the router that show() installed, so it has a meaning only after that call.
    QString location() { return providers.read(app::routerProvider).current().location.text; }
    static bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, testing::kAwaitCeilingMs);
    }

    std::shared_ptr<core::fakes::FakeFaceAccount> account = std::make_shared<core::fakes::FakeFaceAccount>();
    std::shared_ptr<core::EncryptedJsonVault> vault =
        std::make_shared<core::EncryptedJsonVault>(u"face_tag"_s, data, keys);
    // Declared before the service and the providers that hold it, so it is destroyed after them
    // and their pointer stays valid.
    PlacedFaceEngine engine;
    std::shared_ptr<core::FaceTagService> service;
    CountingMemberRooms rooms;
    OnePictureSelector files;
    QTemporaryDir folder;
    platform::ProviderContainer providers;
    // Declared after the providers it was made from, so it is destroyed before them.
    std::unique_ptr<app::AppRoot> root;
    testing::QmlTestWindow window{QSize(1280, 1500)};
    // Owned by the fixture and deleted in TearDown; the controller below is read from it and is
    // not deleted separately.
    QQuickItem* screen = nullptr;
    FaceTagSuggestionsController* controller = nullptr;
};

} // namespace tessaly::features::ai
