// Where the modification report goes: the chat service's Web API endpoint and the tester's user
// token. Both come from configuration, never from the program: the environment variables
// SOMERSAULT_CHAT_ENDPOINT and SOMERSAULT_CHAT_TOKEN, else the file chat.json in the data folder
// ({"endpoint": "...", "token": "..."}). The token is never logged, traced or shown.
#pragma once
#include <string>

namespace Tarvex::Analysis {

struct ChatSettings {
    std::string endpoint;  // e.g. "https://chat.example/" ("/api/<method>" is appended)
    std::string token;
    std::string problem;   // why the settings cannot be used; empty when they can

    // Reads the environment first, then dataDir/chat.json.
    static ChatSettings Load(const std::string& dataDir);
    // The service's user-token form: four letters, then groups of 10, 12 and 12 digits and
    // 32 hexadecimal characters, joined by hyphens (74 characters).
    static bool IsTokenForm(const std::string& token);
    // https anywhere, plain http only to this machine (the token must not cross a network in clear).
    static bool IsEndpointSafe(const std::string& endpoint);
    // The URL of an API method ("chat.postMessage") on the endpoint.
    std::string MethodUrl(const std::string& method) const;

    bool HasEndpoint() const { return !endpoint.empty() && IsEndpointSafe(endpoint); }
    bool Usable() const { return problem.empty(); }
};

}  // namespace Tarvex::Analysis
