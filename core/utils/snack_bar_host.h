#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace tessaly::core {

struct SnackBarAction {
    QString label;
    quint32 textColor = 0xFFFFFFFF;
    std::function<void()> onPressed;
};

// One snack bar as a screen shows it; unset fields keep the host's defaults.
struct SnackBarContent {
    QString text;
    std::optional<quint32> background;
    std::optional<std::chrono::milliseconds> duration;
    // A small white spinner before the text.
    bool showsProgress = false;
    // One line, cut with an ellipsis.
    bool singleLine = false;
    std::optional<SnackBarAction> action;
};

// Where a screen shows its snack bars, one at a time.
class SnackBarHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static constexpr quint32 kErrorBackground = 0xFFD32F2F;

    virtual void hideCurrentSnackBar() = 0;
    virtual void showSnackBar(const SnackBarContent& content) = 0;

    // Hides what is shown, then shows the new one.
    void replaceSnackBar(const SnackBarContent& content)
    {
        hideCurrentSnackBar();
        showSnackBar(content);
    }

    // The nearest host among the context and its parents.
    static SnackBarHost* of(QObject* context)
    {
        for (QObject* object = context; object; object = object->parent()) {
            if (auto* host = qobject_cast<SnackBarHost*>(object))
                return host;
        }
        return nullptr;
    }
};

} // namespace tessaly::core
