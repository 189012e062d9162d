// The developer editor: an overlay canvas that lives beside the game for the whole run. Its
// floating bubble opens the main menu of pages, which pauses the game (time scale 0) until the
// editor closes again and the exact previous time scale comes back. The settings asset can
// switch the whole editor off. The first editor is the instance; a later one removes itself.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/editor/IGEData.h"

namespace Tarvex::Analysis {

class MainMenu;
class BubbleButton;
class HidePanel;

class InGameEditor : public eng::Component {
    ENG_COMPONENT(InGameEditor, eng::Component)
public:
    bool forceIGEinEditor = false;
    eng::AssetRef<IGEData> data;
    eng::Handle<MainMenu> mainMenu;
    eng::Handle<BubbleButton> bubbleButton;
    eng::Handle<HidePanel> hidePanel;
    eng::Handle<eng::Canvas> canvas;
    eng::Handle<eng::Button> closeButton;
    bool canSlack = false;
    double normalTimeScale = 1;
    bool isOpen = false;
    std::string slackCode;  // the channel code remembered for the run (from the settings asset)

    static InGameEditor* instance();
    static bool IsCompatible(const eng::FieldInfo& field);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Init();
    void OpenInGameEditor();
    void CloseInGameEditor();

    static void Reflect(eng::TypeBuilder<InGameEditor>& t);

private:
    bool isInstance = false;
};

// A button that game code places in a scene: it appears on the editor's events page while it
// lives and calls `method` of `target` when tapped.
class CustomInGameButton : public eng::Component {
    ENG_COMPONENT(CustomInGameButton, eng::Component)
public:
    std::string name = "New Button";
    int order = 0;
    std::string category;
    eng::Color textColor{0, 0, 0, 1};
    eng::Color backgroundColor{0.5f, 0.5f, 0.5f, 1};
    eng::Handle<eng::Component> target;
    std::string method;

    void Start() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<CustomInGameButton>& t) {
        t.Field("name", &CustomInGameButton::name)
            .Field("order", &CustomInGameButton::order)
            .Field("category", &CustomInGameButton::category)
            .Field("textColor", &CustomInGameButton::textColor)
            .Field("backgroundColor", &CustomInGameButton::backgroundColor)
            .Field("target", &CustomInGameButton::target)
            .Field("method", &CustomInGameButton::method);
    }

private:
    bool registered = false;
};

}  // namespace Tarvex::Analysis
