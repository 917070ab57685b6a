/*
 * Holds a text field's value and stores a new one before emitting changed(), so listeners already
 * read the new value.
 */
#include "features/chat/composer/text_editing_controller.h"

namespace tessaly::features::chat {

void TextEditingController::setValue(TextEditingValue value)
{
    if (value == value_)
        return;
    value_ = std::move(value);
    Q_EMIT changed();
}

void TextEditingController::setText(const QString& text)
{
    setValue({text, TextRange::collapsed(int(text.size())), TextRange()});
}

} // namespace tessaly::features::chat
