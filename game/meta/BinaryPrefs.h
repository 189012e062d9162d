// Stand-in until the meta store lands: the calls the chest room and mystery prize make, kept in memory.
#pragma once
#include <map>
#include <string>

#include "game/core/GameStatics.h"

class BinaryPrefs {
public:
    static bool GetBool(const std::string& key, bool fallback = false) {
        auto& m = GameStatics::Get<std::map<std::string, bool>>();
        auto it = m.find(key);
        return it == m.end() ? fallback : it->second;
    }
    static void SetBool(const std::string& key, bool value) { GameStatics::Get<std::map<std::string, bool>>()[key] = value; }
    static int GetInt(const std::string& key, int fallback = 0) {
        auto& m = GameStatics::Get<std::map<std::string, int>>();
        auto it = m.find(key);
        return it == m.end() ? fallback : it->second;
    }
    static void SetInt(const std::string& key, int value) { GameStatics::Get<std::map<std::string, int>>()[key] = value; }
};
