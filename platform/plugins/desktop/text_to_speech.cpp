/*
 * Speaks text through Qt's speech engine, which is built by the first call that needs it and then
 * kept. Asking for availability builds none. speak falls back to the voice already set when the
 * locale is not offered, and its result says which was used.
 */
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/text_to_speech_plugin.h"

#include <QTextToSpeech>

namespace tessaly::plugins {
namespace {

class DesktopTextToSpeech final : public TextToSpeechPlugin {
public:
    bool isAvailable() const override { return !QTextToSpeech::availableEngines().isEmpty(); }

    bool offersLocale(const QLocale& locale) override
    {
        // The availability check comes first, so no engine is built where none exists.
        return isAvailable() && engine().availableLocales().contains(locale);
    }

    Outcome speak(const QString& text, const QLocale& locale) override
    {
        if (!isAvailable())
            return Outcome::failed;
        // Called only to make sure engine_ is set before it is used directly below.
        engine();
        if (engine_->state() == QTextToSpeech::Error)
            return Outcome::failed;
        const bool hasLocale = engine_->availableLocales().contains(locale);
        if (hasLocale)
            engine_->setLocale(locale);
        engine_->say(text);
        if (engine_->state() == QTextToSpeech::Error)
            return Outcome::failed;
        return hasLocale ? Outcome::inLocale : Outcome::defaultVoice;
    }

    void stop() override
    {
        // Nothing can be playing before an engine exists, so stop does not create one.
        if (engine_)
            engine_->stop();
    }

private:
    QTextToSpeech& engine()
    {
        if (!engine_)
            engine_ = std::make_unique<QTextToSpeech>();
        return *engine_;
    }

    // Created on first use: engines start audio back-ends.
    std::unique_ptr<QTextToSpeech> engine_;
};

} // namespace

std::unique_ptr<TextToSpeechPlugin> createDesktopTextToSpeech()
{
    return std::make_unique<DesktopTextToSpeech>();
}

} // namespace tessaly::plugins
