/*
 * Collects the endpoint and token of the chat service and decides whether they can be used. Load
 * fills each of the two separately, from the environment first and then from the file for whatever
 * is still empty, and leaves the first failed check in problem. MethodUrl then builds request
 * addresses from the endpoint; it checks nothing itself, so callers need Usable or HasEndpoint
 * first.
 */
#include "game/editor/ChatSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"

namespace Tarvex::Analysis {

ChatSettings ChatSettings::Load(const std::string& dataDir) {
    ChatSettings s;
    if (const char* e = std::getenv("SOMERSAULT_CHAT_ENDPOINT")) s.endpoint = e;
    if (const char* t = std::getenv("SOMERSAULT_CHAT_TOKEN")) s.token = t;
    // The file is opened only when a value is still missing, so a malformed chat.json goes
    // unnoticed while the environment supplies both.
    if ((s.endpoint.empty() || s.token.empty()) && !dataDir.empty()) {
        std::ifstream in(dataDir + "/chat.json");
        if (in) {
            std::stringstream buf;
            buf << in.rdbuf();
            // With exceptions off, broken JSON yields a discarded value, which is not an object
            // and so lands in the else branch.
            const nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
            if (j.is_object()) {
                if (s.endpoint.empty() && j.contains("endpoint") && j["endpoint"].is_string()) s.endpoint = j["endpoint"].get<std::string>();
                if (s.token.empty() && j.contains("token") && j["token"].is_string()) s.token = j["token"].get<std::string>();
            } else {
                s.problem = "chat.json in the data folder is not a JSON object";
            }
        }
    }
    // A bad file is reported ahead of the missing value that caused it to be read.
    if (!s.problem.empty()) return s;
    if (s.endpoint.empty()) s.problem = "no chat endpoint configured";
    else if (!IsEndpointSafe(s.endpoint)) s.problem = "the chat endpoint must be https (or http to this machine)";
    else if (s.token.empty()) s.problem = "no chat token configured";
    else if (!IsTokenForm(s.token)) s.problem = "the chat token is not of the service's form";
    return s;
}

bool ChatSettings::IsTokenForm(const std::string& token) {
    // 4 letters + (1+10) + (1+12) + (1+12) + (1+32) = 74. Checking the length first keeps every
    // index below in range.
    if (token.size() != 74) return false;
    size_t i = 0;
    for (; i < 4; ++i)
        if (!std::isalpha(static_cast<unsigned char>(token[i]))) return false;
    // Consumes one hyphen and n characters, advancing the shared i, so the calls must run left to
    // right as && makes them.
    auto group = [&](size_t n, auto ok) {
        if (token[i++] != '-') return false;
        for (size_t k = 0; k < n; ++k, ++i)
            if (!ok(static_cast<unsigned char>(token[i]))) return false;
        return true;
    };
    auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    auto hex = [](unsigned char c) { return std::isxdigit(c) != 0; };
    return group(10, digit) && group(12, digit) && group(12, digit) && group(32, hex) && i == token.size();
}

bool ChatSettings::IsEndpointSafe(const std::string& endpoint) {
    const std::string host = eng::HttpClient::HostOf(endpoint);
    if (host.empty()) return false;
    if (endpoint.rfind("https://", 0) == 0) return true;
    if (endpoint.rfind("http://", 0) == 0) return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
    return false;
}

std::string ChatSettings::MethodUrl(const std::string& method) const {
    std::string base = endpoint;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.size() < 4 || base.compare(base.size() - 4, 4, "/api") != 0) base += "/api";
    return base + "/" + method;
}

}  // namespace Tarvex::Analysis
