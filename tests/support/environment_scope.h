/*
 * Remembers a variable's earlier state and puts it back on destruction, so nested scopes for one
 * name must end in reverse order.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace tessaly::testing {

// Sets an environment variable for as long as it lives.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const QByteArray& value)
        : name_(name), previous_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentScope()
    {
        if (wasSet_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the scope, as a literal does.
    const char* name_;
    QByteArray previous_;
    // Tells an unset variable from one set to an empty value, since qgetenv returns an empty array
    // for both.
    bool wasSet_;
};

} // namespace tessaly::testing
