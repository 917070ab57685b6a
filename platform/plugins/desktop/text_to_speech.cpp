#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/text_to_speech_plugin.h"

#include <QTextToSpeech>

namespace tessaly::plugins {
namespace {

class DesktopTextToSpeech final : public TextToSpeechPlugin {
public:
    bool isAvailable() const override { return !QTextToSpeech::availableEngines().isEmpty(); }

    bool speak(const QString& text, const QLocale& locale) override
    {
        if (!isAvailable())
            return false;
        if (!engine_)
            engine_ = std::make_unique<QTextToSpeech>();
        if (engine_->state() == QTextToSpeech::Error)
            return false;
        if (engine_->availableLocales().contains(locale))
            engine_->setLocale(locale);
        engine_->say(text);
        return true;
    }

    void stop() override
    {
        if (engine_)
            engine_->stop();
    }

private:
    // Created on first use: engines start audio back-ends.
    std::unique_ptr<QTextToSpeech> engine_;
};

} // namespace

std::unique_ptr<TextToSpeechPlugin> createDesktopTextToSpeech()
{
    return std::make_unique<DesktopTextToSpeech>();
}

} // namespace tessaly::plugins
