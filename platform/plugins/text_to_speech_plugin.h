#pragma once

#include "platform/plugins/plugin.h"

#include <QLocale>

namespace tessaly::plugins {

class TextToSpeechPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("text_to_speech"); }
    QString key() const override { return registrationKey(); }
    enum class Outcome { failed, inLocale, defaultVoice };
    // Whether a voice of the locale is installed; asking may start the engine.
    virtual bool offersLocale(const QLocale& locale) = 0;
    // Failed when no speech engine can say it; otherwise whether a voice of
    // the locale speaks it or the engine's own.
    virtual Outcome speak(const QString& text, const QLocale& locale) = 0;
    virtual void stop() = 0;
};

} // namespace tessaly::plugins
