#pragma once

#include "core/matrix/matrix_service.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// Where an @-mention is being typed in a composing field and what choosing
// a colleague makes of the text: the one rule of every social composer.
namespace tessaly::features::social::mentions {

struct MentionTrigger {
    // What follows the "@" up to the cursor; empty right after the "@".
    QString query;
    // Index of that "@".
    int start = -1;
};

// The mention typed right before the cursor: an "@" at the start or after
// white space, then at most 25 characters that are neither white space nor
// "@". None for a cursor outside 1 … the text's length.
std::optional<MentionTrigger> mentionTriggerAt(const QString& text, int cursor);

struct TextEdit {
    QString text;
    int cursor = 0;
};

// The "@" at start and what was typed up to the cursor become "@", the name
// and one space. None when start lies outside the text.
std::optional<TextEdit> applyMention(const QString& text, int start, int cursor, const QString& name);

// The colleague's name as a mention writes it: the display name, else the
// user id, made readable; "Thành viên" when nothing readable is left.
QString mentionName(const core::MatrixProfile& profile);

// The suggestions of one composing field: open while a mention is typed
// right before the cursor, with the colleagues the lookup finds for it.
class MentionSuggestions {
public:
    using Lookup = std::function<QList<core::MatrixProfile>(const QString& query)>;
    struct Choice {
        TextEdit edit;
        QString userId;
    };

    // Follows the field's text and cursor; true when the list was asked again or closed.
    bool follow(const QString& text, int cursor, const Lookup& colleagues, int limit);
    // True when it was open.
    bool close();
    bool isOpen() const { return query_.has_value(); }
    QString query() const { return query_.value_or(QString()); }
    // {userId, name, avatarUrl}, in the lookup's order.
    QVariantList entries() const { return entries_; }
    // That entry's mention in place of the typed one; none for an index or start outside.
    std::optional<Choice> choose(int index, const QString& text, int cursor) const;

private:
    std::optional<QString> query_;
    int start_ = -1;
    QVariantList entries_;
};

} // namespace tessaly::features::social::mentions
