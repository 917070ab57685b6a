/*
 * Holds the draft of a survey and turns it into a poll post. Row edits are checked against the
 * index range and the limits of 2 and 8 here, whatever the view allows. publish validates the
 * question first and the options second, reports the first problem through say, and otherwise
 * hands the body, hashtags and poll record to the base composer's publish.
 */
#include "features/social/screens/survey_composer_controller.h"

#include "features/social/screens/standalone_post_bodies.h"
#include "platform/state/view_providers.h"

#include <algorithm>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

constexpr int kDurations[] = {1, 3, 7, 14, 30};

} // namespace

SurveyComposerController::SurveyComposerController(QObject* parent)
    : SurveyComposerController(*platform::viewProviders(), parent)
{
}

SurveyComposerController::SurveyComposerController(platform::ProviderContainer& providers, QObject* parent)
    : StandalonePostComposer(providers, parent)
{
    // addOptionText is built from translated labels yet notifies through rowsChanged, so a
    // language change has to raise that signal or the text would keep its old wording.
    connect(this, &StandalonePostComposer::languageCodeChanged, this, &SurveyComposerController::rowsChanged);
}

QString SurveyComposerController::addOptionText() const
{
    return label("surveyAddOptionPrefix") + QString::number(options_.size()) + label("surveyAddOptionSuffix");
}

QVariantList SurveyComposerController::durations()
{
    QVariantList days;
    for (int day : kDurations)
        days << day;
    return days;
}

void SurveyComposerController::setDurationDays(int days)
{
    // A value outside kDurations, such as 5, is ignored without a signal, so durationDays_ stays
    // one of the offered choices.
    if (days == durationDays_ || std::find(std::begin(kDurations), std::end(kDurations), days) == std::end(kDurations))
        return;
    durationDays_ = days;
    Q_EMIT durationChanged();
}

void SurveyComposerController::setOption(int index, const QString& text)
{
    if (index >= 0 && index < options_.size())
        options_[index] = text;
}

void SurveyComposerController::addOption()
{
    if (!canAddOption())
        return;
    options_.append(QString());
    Q_EMIT rowsChanged();
}

void SurveyComposerController::removeOption(int index)
{
    if (!canRemoveOption() || index < 0 || index >= options_.size())
        return;
    options_.removeAt(index);
    Q_EMIT rowsChanged();
}

void SurveyComposerController::publish()
{
    if (submitting())
        return;
    const QString question = question_.trimmed();
    if (question.isEmpty()) {
        say(label("surveyQuestionRequired"));
        return;
    }
    // Blank rows are dropped before counting: "A", " ", "B" leaves two options and passes, while
    // "A", " " leaves one and is turned down.
    const SurveyDraft draft{.question = question, .options = filledOptions(options_), .durationDays = durationDays_};
    if (draft.options.size() < kMinOptions) {
        say(label("surveyOptionsRequired"));
        return;
    }
    core::FeedNotifier::PostOptions options{.feeling = u"📊 Mở khảo sát ý kiến"_s,
                                            .hashtags = {u"#KhaoSat"_s, u"#BieuQuyet"_s},
                                            .pollData = surveyRecord(draft)};
    StandalonePostComposer::publish(surveyPostBody(draft), std::move(options), label("surveyCreated"),
                                    label("surveyFailed"));
}

} // namespace tessaly::features::social
