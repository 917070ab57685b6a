#pragma once

#include "features/social/screens/standalone_post_composer.h"

#include <QStringList>
#include <QVariantList>

namespace tessaly::features::social {

// The survey page: the question, 2 to 8 answer rows, the vote's duration, and the poll post it publishes.
class SurveyComposerController : public StandalonePostComposer {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString question MEMBER question_ NOTIFY questionChanged)
    // The rows' texts; announced only when rows come or go, so a field keeps its focus while typed in.
    Q_PROPERTY(QStringList options READ options NOTIFY rowsChanged)
    Q_PROPERTY(bool canAddOption READ canAddOption NOTIFY rowsChanged)
    Q_PROPERTY(bool canRemoveOption READ canRemoveOption NOTIFY rowsChanged)
    // "Thêm lựa chọn (N/8)" in the interface language.
    Q_PROPERTY(QString addOptionText READ addOptionText NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList durations READ durations CONSTANT)
    Q_PROPERTY(int durationDays READ durationDays WRITE setDurationDays NOTIFY durationChanged)

public:
    static constexpr int kMinOptions = 2;
    static constexpr int kMaxOptions = 8;

    explicit SurveyComposerController(QObject* parent = nullptr);
    SurveyComposerController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QStringList options() const { return options_; }
    bool canAddOption() const { return options_.size() < kMaxOptions; }
    bool canRemoveOption() const { return options_.size() > kMinOptions; }
    QString addOptionText() const;
    static QVariantList durations();
    int durationDays() const { return durationDays_; }
    // Only the offered durations are taken.
    void setDurationDays(int days);

    Q_INVOKABLE void setOption(int index, const QString& text);
    Q_INVOKABLE void addOption();
    Q_INVOKABLE void removeOption(int index);
    Q_INVOKABLE void publish();

Q_SIGNALS:
    void questionChanged();
    void rowsChanged();
    void durationChanged();

private:
    QString question_;
    QStringList options_{QString(), QString()};
    int durationDays_ = 3;
};

} // namespace tessaly::features::social
