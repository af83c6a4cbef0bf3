/*
 * Prefers a type's registered name and otherwise demangles the C++ one and cuts its outer
 * namespaces.
 */
#include "base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/scene/TypeRegistry.h"

std::string TypeNameOf(std::type_index type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(type)) return info->name;
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments' namespaces only at the outer level: "ns::Foo" -> "Foo".
    const std::size_t angle = name.find('<');
    // The search ends at '<', so "a::Foo<b::Bar>" becomes "Foo<b::Bar>".
    const std::size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}
