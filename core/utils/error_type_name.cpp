#include "core/utils/error_type_name.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tessaly::core {
namespace {

QString demangled(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const QString full = QString::fromUtf8(status == 0 && name ? name.get() : type.name());
    return full.section(QStringLiteral("::"), -1);
}

QString describe(const std::exception_ptr& error, QString (*describeException)(const std::exception&))
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return describeException(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

QString errorTypeName(const std::exception_ptr& error)
{
    return describe(error, [](const std::exception& e) { return demangled(typeid(e)); });
}

QString errorText(const std::exception_ptr& error)
{
    return describe(error, [](const std::exception& e) { return errorText(e); });
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace tessaly::core
