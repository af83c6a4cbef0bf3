#pragma once
// A registered object to JSON text or a file, through the engine's object mapper.
// Failures log their message as one error and give false.
#include <string>
#include <typeindex>

class SimpleJsonWriter {
public:
    template <class T>
    static bool WriteToString(const T& obj, std::string& text) {
        return WriteToString(&obj, typeid(T), text);
    }
    // Writes the UTF-8 text (no byte-order mark), creating the folder and replacing the file.
    template <class T>
    static bool WriteToFile(const T& obj, const std::string& fileName) {
        return WriteToFile(&obj, typeid(T), fileName);
    }

    // text is cleared on failure.
    static bool WriteToString(const void* obj, std::type_index type, std::string& text);
    static bool WriteToFile(const void* obj, std::type_index type, const std::string& fileName);
};
