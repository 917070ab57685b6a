#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// Shows the unread count in the application-switcher label (the window title
// on the desktop): "(n) Tessaly@Orvex".
class AppBadgeService {
public:
    // Hands a label and colour to the window; false when that failed.
    using LabelSink = std::function<bool(const QString& label, const QColor& color)>;

    static AppBadgeService& instance();

    static QString labelFor(int count);

    void setLabelSink(LabelSink sink) { sink_ = std::move(sink); }
    void updateBadgeCount(int count, bool enabled = true, bool force = false);

    int requestedCount() const { return requested_; }
    std::optional<int> lastShownCount() const { return lastShown_; }

private:
    LabelSink sink_;
    int requested_ = 0;
    std::optional<int> lastShown_;
};

} // namespace tessaly::core
