/*
 * Tests keyboard focus order and the wrapper that puts a navigation rail beside a page, both in
 * live QML scenes. The focus tests load controls declared out of order, press Tab through the
 * window and also call the policy's functions directly, so the key handling and the sorting are
 * checked apart. The wrapper test loads one scene after another at different window sizes and
 * looks for the rail and the page by name.
 */
#include "core/providers/web_frame_providers.h"
#include "features/home/frame/layout_safe_reading_order_traversal_policy.h"
#include "tests/features/home/frame_view_fixture.h"

#include <QQuickWindow>

namespace tessaly::features::home {
namespace {

using Policy = LayoutSafeReadingOrderTraversalPolicy;

// Controls declared out of their reading order; one is built but has no size yet.
const char* const kControls = R"(import QtQuick
import QtQuick.Controls

Item {
    Button { objectName: "c"; x: 10; y: 100; width: 80; height: 30; focusPolicy: Qt.StrongFocus }
    Button { objectName: "b"; x: 200; y: 12; width: 80; height: 30; focusPolicy: Qt.StrongFocus }
    Item {
        x: 300
        Button { objectName: "pending"; width: 0; height: 0; focusPolicy: Qt.StrongFocus }
    }
    Button { objectName: "a"; x: 10; y: 10; width: 80; height: 30; focusPolicy: Qt.StrongFocus }
    TextField { objectName: "e"; x: 100; y: 200; width: 120 }
    Button { objectName: "d"; x: 200; y: 110; width: 80; height: 30; focusPolicy: Qt.StrongFocus }
    Button { objectName: "hidden"; x: 0; y: 0; visible: false; focusPolicy: Qt.StrongFocus }
}
)";

class FocusTraversalViewTest : public FrameViewFixture {
protected:
    // An empty name means that nothing has the focus.
    QString focused()
    {
        QQuickItem* item = view_.window().activeFocusItem();
        return item ? item->objectName() : QString();
    }

    // The focus after each of the given number of key presses.
    QStringList walk(int presses, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QStringList order;
        for (int i = 0; i < presses; ++i) {
            view_.sendKey(key, modifiers);
            order << focused();
        }
        return order;
    }
};

// The root view host installs the policy on the window.
TEST_F(FocusTraversalViewTest, TabVisitsTheControlsRowByRowAndTheUnplacedOneLast)
{
    ASSERT_NE(show(kControls), nullptr);
    // The starting point fixes the expected walk: the first Tab leaves a, so a itself comes last.
    lookup(QStringLiteral("a"))->forceActiveFocus();
    // Six presses go once round the six reachable controls. The zero-sized one comes after the
    // placed ones and the hidden one is never visited.
    EXPECT_EQ(walk(6, Qt::Key_Tab), (QStringList{"b", "c", "d", "e", "pending", "a"}));
    EXPECT_EQ(walk(3, Qt::Key_Backtab, Qt::ShiftModifier), (QStringList{"pending", "e", "d"}));
    // Back-tab can arrive as Backtab or as Tab with Shift, depending on the platform. Both must go
    // backwards, so this step carries on from d to c.
    EXPECT_EQ(walk(1, Qt::Key_Tab, Qt::ShiftModifier), (QStringList{"c"}));
}

TEST_F(FocusTraversalViewTest, LaidOutControlsSortInReadingOrderAndOthersFollowInTheirOrder)
{
    QQuickItem* scene = show(kControls);
    ASSERT_NE(scene, nullptr);
    const auto names = [](const QList<QQuickItem*>& items) {
        QStringList list;
        for (QQuickItem* item : items)
            list << item->objectName();
        return list;
    };
    const QList<QQuickItem*> found = Policy::focusableDescendants(scene);
    // The search returns the controls in declaration order, goes into the nested item for pending
    // and leaves out the hidden button.
    EXPECT_EQ(names(found), (QStringList{"c", "b", "pending", "a", "e", "d"}));
    // Tops need not match to share a row: a at y 10 and b at y 12 are ordered by x, as are c at
    // 100 and d at 110.
    EXPECT_EQ(names(Policy::sortDescendants(found)), (QStringList{"a", "b", "c", "d", "e", "pending"}));

    // A control whose place is gone is no obstacle: it comes last, in the order given.
    QQuickItem orphan;
    orphan.setObjectName(QStringLiteral("orphan"));
    // It has a size but no parent or window, so the missing scene alone makes its geometry count
    // as not laid out.
    orphan.setSize({40, 40});
    EXPECT_FALSE(Policy::hasLaidOutGeometry(&orphan));
    EXPECT_FALSE(Policy::hasLaidOutGeometry(nullptr));
    EXPECT_FALSE(Policy::hasLaidOutGeometry(lookup(QStringLiteral("pending"))));
    EXPECT_TRUE(Policy::hasLaidOutGeometry(lookup(QStringLiteral("a"))));
    // Given as orphan, d, pending, a: the placed ones are sorted to a, d, and the other two follow
    // in the order they had.
    QList<QQuickItem*> withOrphan{&orphan, lookup(QStringLiteral("d")), lookup(QStringLiteral("pending")),
                                  lookup(QStringLiteral("a"))};
    EXPECT_EQ(names(Policy::sortDescendants(withOrphan)), (QStringList{"a", "d", "orphan", "pending"}));
}

// The test replaces %1 with the section. The rail copies the wrapper's activeSection into a
// property of its own, where the test can read which section was settled on.
const char* const kWrapped = R"(import QtQuick
import Tessaly.Home

Item {
    WebPersistentRailWrapper {
        id: wrapper
        objectName: "bareWrapper"
        anchors.fill: parent
        section: "%1"
        rail: Rectangle {
            objectName: "wrapperRail"
            width: 72
            property string section: wrapper.activeSection
        }
        child: Rectangle { objectName: "wrappedPage" }
    }
}
)";

// Here a scope around the wrapper says that a rail is already present, so the wrapper must show
// the page without a second one.
const char* const kInsideFrame = R"(import QtQuick
import Tessaly.Home

WebRailPresentScope {
    WebPersistentRailWrapper {
        anchors.fill: parent
        rail: Rectangle { objectName: "wrapperRail"; width: 72 }
        child: Rectangle { objectName: "wrappedPage" }
    }
}
)";

TEST_F(FocusTraversalViewTest, TheRailWrapperShowsOneRailAtDesktopWidthOnly)
{
    // Differs from the "feed" used below, so the row without a section of its own proves that the
    // value came from the provider.
    providers_.read(core::webActiveSectionProvider).set(core::WebNavSection::contacts);
    struct Case {
        const char* what;
        QByteArray source;
        QSize size;
        bool rail;
        const char* section;
    };
    // Rows that expect no rail carry a null section, which is read only when a rail was found.
    const Case cases[] = {
        {"desktop, own section", QByteArray(kWrapped).replace("%1", "feed"), {1280, 720}, true, "feed"},
        {"desktop, active section", QByteArray(kWrapped).replace("%1", ""), {1280, 720}, true, "contacts"},
        {"narrow", QByteArray(kWrapped).replace("%1", "feed"), {700, 800}, false, nullptr},
        {"inside the frame", QByteArray(kInsideFrame), {1280, 720}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is set before the scene loads, so the wrapper starts out with the width under
        // test.
        view_.window().resize(c.size);
        QQuickItem* scene = show(c.source.constData());
        ASSERT_NE(scene, nullptr);
        QQuickItem* page = shown(QStringLiteral("wrappedPage"));
        ASSERT_NE(page, nullptr);
        QQuickItem* rail = shown(QStringLiteral("wrapperRail"));
        EXPECT_EQ(rail != nullptr, c.rail);
        if (rail) {
            EXPECT_EQ(rail->property("section").toString(), QString::fromUtf8(c.section));
            // The page starts where the 72 px rail ends; without a rail it takes the full window
            // width instead.
            EXPECT_DOUBLE_EQ(page->mapToScene({0, 0}).x(), 72);
        } else {
            EXPECT_DOUBLE_EQ(page->width(), c.size.width());
        }
        // The scenes reuse the same object names, so the old one must go before the next lookup
        // could find it.
        delete scene;
    }
}

} // namespace
} // namespace tessaly::features::home
