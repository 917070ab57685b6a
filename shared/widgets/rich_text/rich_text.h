#pragma once

#include "shared/widgets/rich_text/inline_span.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tessaly::widgets {

// A span tree as QML passes it from the component that builds it to the
// views that draw it. Copies share the tree.
class RichText {
    Q_GADGET
    QML_VALUE_TYPE(richText)
    Q_PROPERTY(QString plainText READ plainText)
    Q_PROPERTY(bool isEmpty READ isEmpty)

public:
    RichText() = default;
    explicit RichText(std::shared_ptr<const InlineSpan> root) : root_(std::move(root)) {}

    const std::shared_ptr<const InlineSpan>& root() const { return root_; }
    QString plainText() const { return root_ ? root_->plainText() : QString(); }
    bool isEmpty() const { return !root_; }

    bool operator==(const RichText& other) const { return root_ == other.root_; }

private:
    std::shared_ptr<const InlineSpan> root_;
};

} // namespace tessaly::widgets
