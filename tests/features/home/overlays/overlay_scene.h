#pragma once

#include "tests/support/qml_test_window.h"

#include <QByteArray>
#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace tessaly::testing {

// The wrapper of Tessaly.Home named, over a view that counts its clicks
// ("beneath"), filling the shown window; null with a failure when it does not load.
inline QQuickItem* createOverlayScene(QmlTestWindow& view, const QByteArray& wrapper)
{
    const QByteArray qml = "import QtQuick\nimport Tessaly.Home\n\n" + wrapper + R"( {
    MouseArea {
        objectName: "beneath"
        property int clicks: 0
        anchors.fill: parent
        onClicked: clicks++
    }
}
)";
    QQmlComponent component(&view.engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/") + QString::fromLatin1(wrapper) + QStringLiteral("Scene.qml")));
    auto* scene = qobject_cast<QQuickItem*>(component.create());
    EXPECT_NE(scene, nullptr) << component.errorString().toStdString();
    if (!scene)
        return nullptr;
    scene->setParentItem(view.window().contentItem());
    scene->setSize(view.window().size());
    return scene;
}

// Any item of the window by its object name, the overlay layer's too.
inline QQuickItem* findOverlayItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findOverlayItem(child, name))
            return found;
    return nullptr;
}
inline QQuickItem* findOverlayItem(QmlTestWindow& view, const QString& name)
{
    // The overlay layer is a sibling of the content item, below the window's root.
    QQuickItem* root = view.window().contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return findOverlayItem(root, name);
}

// The "windows" entry of a release manifest, version 1.0.(build - 128),
// with a link the browser may open.
inline QByteArray releaseEntry(int build, int minimum, const QByteArray& notes = "")
{
    return R"({"version":"1.0.)" + QByteArray::number(build - 128) + R"(","build_code":)" + QByteArray::number(build)
           + R"(,"min_supported_build":)" + QByteArray::number(minimum) + R"(,"release_notes":")" + notes
           + R"(","installer_url":"https://updates.example/setup.exe"})";
}

} // namespace tessaly::testing
