#pragma once
// A registered object from JSON text or a file, through the engine's object mapper.
// An empty text, an empty file name or a missing file gives none; text that does not
// parse or fit gives none with one error line.
#include <optional>
#include <string>
#include <typeindex>

class SimpleJsonReader {
public:
    template <class T>
    static std::optional<T> ReadFromString(const std::string& text) {
        T data{};
        if (!FillFromString(text, &data, typeid(T))) return std::nullopt;
        return data;
    }
    template <class T>
    static std::optional<T> ReadFromFile(const std::string& fileName) {
        T data{};
        if (!FillFromFile(fileName, &data, typeid(T))) return std::nullopt;
        return data;
    }
    // data gets a fresh object on success and is left alone on failure.
    template <class T>
    static bool ReadFromString(T& data, const std::string& text) {
        std::optional<T> read = ReadFromString<T>(text);
        if (!read) return false;
        data = std::move(*read);
        return true;
    }
    template <class T>
    static bool ReadFromFile(T& data, const std::string& fileName) {
        std::optional<T> read = ReadFromFile<T>(fileName);
        if (!read) return false;
        data = std::move(*read);
        return true;
    }

    // obj must be a freshly made object of the registered type.
    static bool FillFromString(const std::string& text, void* obj, std::type_index type);
    static bool FillFromFile(const std::string& fileName, void* obj, std::type_index type);
};
