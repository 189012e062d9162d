// The developer editor's readers of outside text: a saved swatch record, a typed colour, number
// and vector, the chat settings file in the data folder and the chat service's answers.
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/editor/ChatSettings.h"
#include "game/editor/HSVA.h"
#include "game/editor/MemberText.h"
#include "game/editor/VectorManager.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tarvex;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto r = Visual::UI::HSVA::FromJson(text)) (void)r->HSVAToColor(), (void)r->ToJSon();
    if (auto c = Visual::UI::ParseHtmlColor(text)) (void)Visual::UI::ToHtmlRGBA(*c);
    (void)Analysis::ParseFloat(text);
    (void)Analysis::ParseInt(text);
    for (int n = 2; n <= 4; ++n) (void)Analysis::VectorManager::GetVectorFromString(text, n);
    (void)Analysis::ChatSettings::IsTokenForm(text);
    (void)Analysis::ChatSettings::IsEndpointSafe(text);
    static const std::filesystem::path dir = fuzz::ScratchDir("editor_text");
    fuzz::WriteFile(dir / "chat.json", data, size);
    const Analysis::ChatSettings s = Analysis::ChatSettings::Load(dir.string());
    if (s.HasEndpoint()) (void)s.MethodUrl("chat.postMessage");
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    (void)(j.is_object() && j.contains("ok") && j["ok"] == true && j.contains("channel") && j["channel"].is_object());
    return 0;
}
