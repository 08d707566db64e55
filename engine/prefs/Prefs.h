#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The process-wide preference store. It opens on first use at StorePath(); set the path (or the
// application's data folder) before that, or Close() to have the next use open it afresh.
class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // The store file setting; empty (the default) means SaveFolder() + "/prefs.sqlite3".
    // Takes effect when the store next opens.
    static void SetStorePath(std::string path);
    // The SQLite file layer the store opens its file through; empty (the default) is SQLite's own.
    // Takes effect when the store next opens.
    static void SetStoreFileLayer(std::string name);
    // Where the store opens next (or is open, unless the setting changed since).
    static std::string StorePath();
    // Closes the store, dropping unsaved changes; the next use opens it again.
    static void Close();
    // The open store, opened now when it is not.
    static PrefsStore& Store();
};

}  // namespace engine
