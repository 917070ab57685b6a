#pragma once

#include <QObject>
#include <QString>

namespace tessaly::features::chat {

// A range of the text; -1 and -1 when there is none.
struct TextRange {
    int start = -1;
    int end = -1;

    bool operator==(const TextRange&) const = default;
    static TextRange collapsed(int offset) { return {offset, offset}; }
};

// What a text field shows: its text, the selection and the range an input
// method is still composing.
struct TextEditingValue {
    QString text;
    TextRange selection;
    TextRange composing;

    bool operator==(const TextEditingValue&) const = default;
    // An input method is composing a word that is not committed yet.
    bool isComposing() const { return composing.start >= 0 && composing.end >= 0 && composing.start != composing.end; }
};

// The value of one text field, shared by the field and the logic around it.
class TextEditingController : public QObject {
    Q_OBJECT
public:
    explicit TextEditingController(QObject* parent = nullptr) : QObject(parent) {}

    const TextEditingValue& value() const { return value_; }
    const QString& text() const { return value_.text; }
    // Announces only real changes.
    void setValue(TextEditingValue value);
    // The caret goes to the end, no word is composing.
    void setText(const QString& text);

Q_SIGNALS:
    void changed();

private:
    TextEditingValue value_;
};

} // namespace tessaly::features::chat
