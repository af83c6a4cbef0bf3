#pragma once
// The key-value preference store: ints, floats and texts by key, on SQLite in the
// persistent data folder. Reads see writes at once; Save commits every pending write in
// one transaction, so a crash loses at most the unsaved writes. Saved on a clean quit.
// The file is checked when it opens (a quick integrity check of every page). A damaged file,
// or one whose commit fails for damage, is kept aside under a new name and never deleted;
// every entry that still reads (at a failed commit: everything the game holds) is carried
// into a fresh store. A file on read-only storage is read and used as it is, and says once
// that changes cannot be saved; Save then keeps the writes pending in memory.
#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // The file; by default "prefs.sqlite" in the persistent data folder, opened on first use.
    // Saves and closes the current file first; an empty path goes back to the default.
    static void Open(const std::filesystem::path& file);
    // Drops pending writes without saving and closes the file (a simulated crash in tests).
    static void CloseWithoutSaving();
    static void Close();  // saves, then closes
    static std::filesystem::path FilePath();
};

}  // namespace engine
