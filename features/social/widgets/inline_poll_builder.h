#pragma once

#include "core/veska/post_parts.h"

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
    static constexpr int kMinOptions = 2;
    static constexpr int kMaxOptions = 8;

    explicit InlinePollBuilderController(QObject* parent = nullptr);

    QString question() const { return question_; }
    void setQuestion(const QString& question);
    QStringList options() const { return options_; }
    int optionCount() const { return int(options_.size()); }
    bool allowMultiple() const { return allowMultiple_; }
    void setAllowMultiple(bool allow);
    bool canAddOption() const { return options_.size() < kMaxOptions; }
    bool canRemoveOption() const { return options_.size() > kMinOptions; }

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
    QStringList options_;
    bool allowMultiple_ = false;
};

} // namespace tessaly::features::social
