#pragma once

#include <QStringList>

namespace tessaly::features::social {

// The option rows of a poll being written: two to eight texts, kept as typed.
class PollOptionRows {
public:
    static constexpr int kMin = 2;
    static constexpr int kMax = 8;

    PollOptionRows() : texts_(kMin, QString()) {}
    // Fewer than two start again from two empty rows; past eight are cut.
    explicit PollOptionRows(const QStringList& texts);

    const QStringList& texts() const { return texts_; }
    bool canAdd() const { return texts_.size() < kMax; }
    bool canRemove() const { return texts_.size() > kMin; }

    // Each says whether the rows changed.
    bool set(int index, const QString& text);
    bool add();
    bool remove(int index);

private:
    QStringList texts_;
};

// The options a poll is built with: trimmed, the blank ones dropped.
QStringList filledOptions(const QStringList& texts);

} // namespace tessaly::features::social
