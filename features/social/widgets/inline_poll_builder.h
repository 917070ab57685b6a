#pragma once

#include "core/veska/post_parts.h"
#include "features/social/utils/poll_option_rows.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::social {

// The working state of the composer's poll dialog: a question, 2 to 8
// option texts and the several-answers switch. Nothing leaves it until a
// confirmation that holds a question and two options, as a SocialPollData
// in a QVariant.
class InlinePollBuilderController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString question READ question WRITE setQuestion NOTIFY changed)
    Q_PROPERTY(QStringList options READ options NOTIFY changed)
    Q_PROPERTY(int optionCount READ optionCount NOTIFY optionCountChanged)
    Q_PROPERTY(bool allowMultiple READ allowMultiple WRITE setAllowMultiple NOTIFY changed)
    Q_PROPERTY(bool canAddOption READ canAddOption NOTIFY optionCountChanged)
    Q_PROPERTY(bool canRemoveOption READ canRemoveOption NOTIFY optionCountChanged)

public:
    explicit InlinePollBuilderController(QObject* parent = nullptr);

    QString question() const { return question_; }
    void setQuestion(const QString& question);
    QStringList options() const { return options_.texts(); }
    int optionCount() const { return int(options_.texts().size()); }
    bool allowMultiple() const { return allowMultiple_; }
    void setAllowMultiple(bool allow);
    bool canAddOption() const { return options_.canAdd(); }
    bool canRemoveOption() const { return options_.canRemove(); }

    // Starts from the attached poll (a SocialPollData), else empty.
    Q_INVOKABLE void load(const QVariant& poll);
    Q_INVOKABLE void setOption(int index, const QString& text);
    Q_INVOKABLE void addOption();
    Q_INVOKABLE void removeOption(int index);
    // False, and nothing is attached, without a question and two options.
    Q_INVOKABLE bool confirm();

    // The poll the texts make: trimmed, blank options dropped; none without a question and two options.
    static std::optional<core::SocialPollData> build(const QString& question, const QStringList& options,
                                                     bool allowMultiple);

Q_SIGNALS:
    void changed();
    void optionCountChanged();
    // A SocialPollData.
    void attached(const QVariant& poll);

private:
    QString question_;
    PollOptionRows options_;
    bool allowMultiple_ = false;
};

} // namespace tessaly::features::social
