#pragma once

#include <QLibrary>
#include <QString>
#include <memory>

namespace tessaly::plugins {

// A plug-in's engine built by a module of its own, loaded on first use so its
// libraries stay out of every start. The module exports one C function that
// makes the engine; a failed load stays failed, with its reason.
template <class Engine>
class LazyModule {
public:
    LazyModule(QString path, const char* entryPointName) : path_(std::move(path)), entryPointName_(entryPointName) {}

    bool failed() const { return !failure_.isEmpty(); }
    QString failure() const { return failure_; }
    Engine* loaded() const { return engine_.get(); }

    // The engine, loading the module the first time; none when it failed.
    Engine* get()
    {
        if (!engine_ && !failed())
            load();
        return engine_.get();
    }

private:
    void load()
    {
        // Never unloaded: the engine's objects run the module's code until exit.
        QLibrary library(path_);
        if (!library.load()) {
            failure_ = library.errorString();
            return;
        }
        using EntryPoint = Engine* (*)();
        const auto entry = reinterpret_cast<EntryPoint>(library.resolve(entryPointName_));
        if (!entry) {
            failure_ = QStringLiteral("%1 has no entry point %2")
                           .arg(library.fileName(), QString::fromLatin1(entryPointName_));
            return;
        }
        engine_.reset(entry());
        if (!engine_)
            failure_ = QStringLiteral("%1 made no engine").arg(library.fileName());
    }

    QString path_;
    const char* entryPointName_;
    QString failure_;
    std::unique_ptr<Engine> engine_;
};

} // namespace tessaly::plugins
