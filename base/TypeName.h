#pragma once
// The class name of a type as the game names objects after it: the registered type name,
// or else the demangled C++ name without namespaces.
#include <string>
#include <typeindex>

std::string TypeNameOf(std::type_index type);

template <class T>
std::string TypeNameOf() {
    return TypeNameOf(std::type_index(typeid(T)));
}
